// The rich text widget: runs of text in their own font, size and colour, images and custom
// nodes, laid out in lines that wrap at the widget's width. Engine thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

/// One run of a rich text. Every run has a tag, a colour and an opacity (0..255).
class RichElement : public Ref {
 public:
  enum class Type { TEXT, IMAGE, CUSTOM, NEWLINE };

  [[nodiscard]] Type getType() const { return type_; }
  [[nodiscard]] int getTag() const { return tag_; }
  [[nodiscard]] const Color3B& getColor() const { return color_; }
  [[nodiscard]] uint8_t getOpacity() const { return opacity_; }

 protected:
  RichElement(Type type, int tag, const Color3B& color, uint8_t opacity)
      : type_(type), tag_(tag), color_(color), opacity_(opacity) {}

 private:
  Type type_;
  int tag_;
  Color3B color_;
  uint8_t opacity_;
};

/// Text in a font (a name ending in ".ttf" is a TrueType file, anything else a system font) at
/// a size in points. "\n" in the text starts a new line.
class RichElementText : public RichElement {
 public:
  /// Never null.
  static RichElementText* create(int tag, const Color3B& color, uint8_t opacity,
                                 const std::string& text, const std::string& fontName,
                                 float fontSize);
  [[nodiscard]] const std::string& getText() const { return text_; }
  [[nodiscard]] const std::string& getFontName() const { return fontName_; }
  [[nodiscard]] float getFontSize() const { return fontSize_; }

 protected:
  RichElementText(int tag, const Color3B& color, uint8_t opacity, std::string text,
                  std::string fontName, float fontSize);

 private:
  std::string text_;
  std::string fontName_;
  float fontSize_;
};

/// An image file, shown at its own size (a missing file shows nothing; the sprite logs it).
class RichElementImage : public RichElement {
 public:
  /// Never null.
  static RichElementImage* create(int tag, const Color3B& color, uint8_t opacity,
                                  const std::string& filePath);
  [[nodiscard]] const std::string& getFilePath() const { return filePath_; }

 protected:
  RichElementImage(int tag, const Color3B& color, uint8_t opacity, std::string filePath);

 private:
  std::string filePath_;
};

/// Any node (retained), shown at its scaled content size.
class RichElementCustomNode : public RichElement {
 public:
  /// Null (log line) for a null node.
  static RichElementCustomNode* create(int tag, const Color3B& color, uint8_t opacity, Node* node);
  [[nodiscard]] Node* getCustomNode() const { return node_; }

 protected:
  RichElementCustomNode(int tag, const Color3B& color, uint8_t opacity, Node* node);
  ~RichElementCustomNode() override;

 private:
  RefPtr<Node> node_;
};

/// Ends the current line.
class RichElementNewLine : public RichElement {
 public:
  /// Never null.
  static RichElementNewLine* create(int tag, const Color3B& color, uint8_t opacity);

 protected:
  RichElementNewLine(int tag, const Color3B& color, uint8_t opacity)
      : RichElement(Type::NEWLINE, tag, color, opacity) {}
};

/// Anchor (0.5, 0.5). Runs are laid out left to right in lines from the top; each line is as
/// high as its highest piece, with the vertical space between lines. Adapting to content (the
/// default, ignoreContentAdaptWithSize true) puts everything on lines broken only by "\n" and
/// new-line runs, and the content size becomes the widest line by the total height. With a size
/// given (adapting off), lines also wrap at its width — text at its last space that fits, or
/// between characters when none does — and the size stays as given. Pieces are rebuilt at once
/// on every change.
class RichText : public Widget {
 public:
  /// Never null.
  static RichText* create();
  bool init() override;

  /// Null elements are ignored.
  void pushBackElement(RichElement* element);
  /// Before `index` (clamped to the end).
  void insertElement(RichElement* element, int index);
  /// Ignored out of range.
  void removeElement(int index);
  void removeElement(RichElement* element);
  [[nodiscard]] const Vector<RichElement*>& getElements() const { return elements_; }
  /// Points between lines (default 0).
  void setVerticalSpace(float space);
  [[nodiscard]] float getVerticalSpace() const { return verticalSpace_; }

  /// Lays the runs out again now.
  void formatText();
  /// The pieces (labels, sprites, custom nodes) in laying order, children of one container.
  [[nodiscard]] Node* getRendererContainer() const { return container_; }
  /// Number of lines at the last layout.
  [[nodiscard]] int getLineCount() const { return lineCount_; }

  void ignoreContentAdaptWithSize(bool ignore) override;

 protected:
  RichText() = default;
  void onSizeChanged() override;

 private:
  Node* container_ = nullptr;  // a child
  Vector<RichElement*> elements_;
  float verticalSpace_ = 0.f;
  int lineCount_ = 0;
  bool formatting_ = false;
};

}  // namespace engine::ui
