// A named string command: the unit that fn::FunctionFactory dispatches by name. Screens and the
// lobby register their own commands; names nobody registered go to the host.
#pragma once

#include <string>
#include <vector>

namespace fn {

/// Base of a command object. Subclasses override invoke(). The factory owns registered objects
/// and deletes them through this base, hence the virtual destructor.
class Function {
 public:
  Function() = default;
  virtual ~Function() = default;
  Function(const Function&) = delete;
  Function& operator=(const Function&) = delete;

  /// Runs the command with its argument text and returns its answer. The base answers "".
  /// Runs on the thread that invoked it (the engine thread, or a host thread through the
  /// host's inward call), so a subclass that keeps state guards it itself.
  virtual std::string invoke(std::string args);

  /// Cuts `text` at every occurrence of `separator`, scanning from the start: each piece before
  /// a separator is kept even when empty (two adjacent blanks give an empty piece); the rest
  /// after the last separator is kept only when it is not empty. Empty text gives no piece;
  /// an empty separator gives the whole text as the one piece.
  [[nodiscard]] static std::vector<std::string> splitString(const std::string& text,
                                                            std::string separator);
};

}  // namespace fn
