// The page of one inbox message: its title, send time and full content over the inbox, with a
// back button that closes the page. It takes the touches that land on it, so the rows of the
// inbox beneath cannot be tapped through it. Engine thread only.
#pragma once

#include <optional>

#include "core/DataRecords.h"
#include "engine/scene/Layer.h"

class MessageViewLayer : public engine::Layer {
 public:
  static constexpr int kTag = 111;
  static constexpr int kZOrder = 2;
  static constexpr const char* kEmptyText = "暂无内容";

  /// A page; the argument is not used. Give it its message before it enters the stage.
  static MessageViewLayer* create(int unused = 0);

  /// Keeps its own copy of `message`.
  void setMessage(const SMessage& message) { m_oMessage = message; }
  /// Builds the page (the message, or "暂无内容" without one) and takes the touches.
  void onEnter() override;

  [[nodiscard]] const std::optional<SMessage>& getMessage() const { return m_oMessage; }

 protected:
  MessageViewLayer() = default;

 private:
  std::optional<SMessage> m_oMessage;
  bool m_bModal = false;  // the touch-taking listener is installed (once: it lives with the page)
};
