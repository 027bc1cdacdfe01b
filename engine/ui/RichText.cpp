// RichText: runs and their layout in wrapped lines.
#include "engine/ui/RichText.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/label/FontMetrics.h"
#include "engine/label/Label.h"
#include "engine/label/Utf8.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/detail/TextUtil.h"

namespace engine::ui {
namespace {

// Turns a list of runs into child nodes arranged in lines. formatText walks the elements and feeds
// a LineBuilder, which adds each piece to the container and records the line it belongs to; text
// is first cut into labels that fit, while images and custom nodes are placed whole. Positions are
// set in a second pass, since a line's height is known only when its last piece is in. Widths and
// heights are content size times scale, so a scaled custom node takes the room it covers.
float scaledWidth(const Node* node) { return node->getContentSize().width * node->getScaleX(); }
float scaledHeight(const Node* node) { return node->getContentSize().height * node->getScaleY(); }

// Collects pieces into lines while they are laid out from left to right.
class LineBuilder {
 public:
  struct Line {
    std::vector<Node*> pieces;
    float minHeight = 0.f;  // an empty line keeps the height of the text that ended it
    float width = 0.f;
  };

  // Starting with one line means lines_.back() is valid from the first call.
  LineBuilder(Node* container, float maxWidth, bool wrap)
      : container_(container), maxWidth_(maxWidth), wrap_(wrap), lines_(1) {}

  [[nodiscard]] float available() const {
    // Without wrapping the room is infinite, so no width comparison can force a break. With
    // wrapping it can drop below zero after a piece wider than the line.
    return wrap_ ? maxWidth_ - lines_.back().width : std::numeric_limits<float>::infinity();
  }
  [[nodiscard]] bool lineEmpty() const { return lines_.back().pieces.empty(); }
  void newLine(float emptyHeight) {
    // The height is stored on the line being closed, and formatText reads it only if that line has
    // no pieces.
    lines_.back().minHeight = std::max(lines_.back().minHeight, emptyHeight);
    lines_.emplace_back();
  }
  /// Starts a new line first when `piece` does not fit on a line that has something.
  void placeBlock(Node* piece, float emptyHeight) {
    // A block wider than a whole line is still placed when the line is empty; breaking there would
    // only add blank lines.
    if (scaledWidth(piece) > available() && !lineEmpty()) newLine(emptyHeight);
    place(piece);
  }
  void place(Node* piece) {
    // The anchor goes to the bottom left corner because formatText positions pieces by that
    // corner.
    piece->setAnchorPoint(Vec2::ZERO);
    container_->addChild(piece);
    lines_.back().pieces.push_back(piece);
    lines_.back().width += scaledWidth(piece);
  }
  [[nodiscard]] std::vector<Line>& lines() { return lines_; }

 private:
  Node* container_;
  float maxWidth_;
  bool wrap_;
  std::vector<Line> lines_;
};

Label* makeLabel(const RichElementText& element, const std::u32string& text) {
  Label* label = Label::createWithSystemFont(detail::utf32ToUtf8(text), element.getFontName(),
                                             element.getFontSize());
  if (label == nullptr) return nullptr;
  detail::applyFont(label, element.getFontName(), element.getFontSize());
  const Color3B& c = element.getColor();
  label->setTextColor(Color4B{c.r, c.g, c.b, element.getOpacity()});
  label->setTag(element.getTag());
  return label;
}

// Lays one paragraph (no "\n") of a text run, wrapping where the line is full.
void layParagraph(LineBuilder& lines, const RichElementText& element, const std::u32string& text) {
  // Each round of the loop measures characters until the line is full, picks a cut, places the
  // text before it as one label and carries on after the cut on a new line.
  const FontMetrics& metrics = getFontMetrics();
  const float lineHeight = metrics.lineHeight(element.getFontName(), element.getFontSize());
  std::size_t start = 0;
  while (start < text.size()) {
    const float available = lines.available();
    float width = 0.f;
    std::size_t end = start;
    std::size_t lastSpace = std::u32string::npos;
    for (; end < text.size(); ++end) {
      const float advance = metrics.advance(text[end], element.getFontName(), element.getFontSize());
      if (width + advance > available) break;
      width += advance;
      if (text[end] == U' ') lastSpace = end;
    }
    std::size_t cut = end;
    // With characters 10 wide and 40 available, "ab cd" fits up to "c", so the cut falls back to
    // the space at index 2: "ab" is placed and "cd" starts the next line. A space at start does
    // not count, as cutting there would give an empty label and no progress.
    if (end < text.size() && lastSpace != std::u32string::npos && lastSpace > start) cut = lastSpace;
    // Not even one character fitted. If the line already holds something, the same text is tried
    // again on a fresh line.
    if (cut == start) {
      if (!lines.lineEmpty()) {
        lines.newLine(lineHeight);
        continue;
      }
      // Taking one character guarantees that the loop advances even at a width of zero.
      cut = start + 1;  // a character wider than a whole line stands alone
    }
    if (Label* label = makeLabel(element, text.substr(start, cut - start))) lines.place(label);
    // The line stays open at the end of the text, so the next run continues on it.
    if (cut >= text.size()) break;
    lines.newLine(lineHeight);
    start = cut;
    while (start < text.size() && text[start] == U' ') ++start;  // the break eats its spaces
  }
}

void layText(LineBuilder& lines, const RichElementText& element, float& emptyHeight) {
  const std::u32string text = utf8ToUtf32(element.getText());
  // The height is handed back to formatText, which uses it for later breaks until another text run
  // replaces it.
  emptyHeight = getFontMetrics().lineHeight(element.getFontName(), element.getFontSize());
  std::size_t start = 0;
  for (;;) {
    const std::size_t newline = text.find(U'\n', start);
    // When no newline is left, the count is larger than the remaining text and substr stops at the
    // end. For "a\n\nb" the middle paragraph is empty and lays nothing, but its line keeps
    // emptyHeight.
    layParagraph(lines, element, text.substr(start, newline - start));
    if (newline == std::u32string::npos) break;
    lines.newLine(emptyHeight);
    start = newline + 1;
  }
}

}  // namespace

// --- elements -----------------------------------------------------------------------------------

RichElementText::RichElementText(int tag, const Color3B& color, uint8_t opacity, std::string text,
                                 std::string fontName, float fontSize)
    : RichElement(Type::TEXT, tag, color, opacity),
      text_(std::move(text)),
      fontName_(std::move(fontName)),
      fontSize_(fontSize) {}

RichElementText* RichElementText::create(int tag, const Color3B& color, uint8_t opacity,
                                         const std::string& text, const std::string& fontName,
                                         float fontSize) {
  auto* element = new RichElementText(tag, color, opacity, text, fontName, fontSize);
  element->autorelease();
  return element;
}

RichElementImage::RichElementImage(int tag, const Color3B& color, uint8_t opacity,
                                   std::string filePath)
    : RichElement(Type::IMAGE, tag, color, opacity), filePath_(std::move(filePath)) {}

RichElementImage* RichElementImage::create(int tag, const Color3B& color, uint8_t opacity,
                                           const std::string& filePath) {
  auto* element = new RichElementImage(tag, color, opacity, filePath);
  element->autorelease();
  return element;
}

RichElementCustomNode::RichElementCustomNode(int tag, const Color3B& color, uint8_t opacity,
                                             Node* node)
    : RichElement(Type::CUSTOM, tag, color, opacity), node_(node) {}

RichElementCustomNode::~RichElementCustomNode() = default;

RichElementCustomNode* RichElementCustomNode::create(int tag, const Color3B& color, uint8_t opacity,
                                                     Node* node) {
  // A null node is refused here because formatText uses the node without checking it.
  if (node == nullptr) {
    log("RichElementCustomNode: no node given");
    return nullptr;
  }
  auto* element = new RichElementCustomNode(tag, color, opacity, node);
  element->autorelease();
  return element;
}

RichElementNewLine* RichElementNewLine::create(int tag, const Color3B& color, uint8_t opacity) {
  auto* element = new RichElementNewLine(tag, color, opacity);
  element->autorelease();
  return element;
}

// --- rich text ----------------------------------------------------------------------------------

RichText* RichText::create() {
  auto* text = new RichText();
  return autoreleaseIfInitialised(text, text->init());
}

bool RichText::init() {
  if (!Widget::init()) return false;
  container_ = Node::create();
  if (container_ == nullptr) return false;
  addChild(container_);
  return true;
}

void RichText::pushBackElement(RichElement* element) {
  if (element == nullptr) return;
  elements_.pushBack(element);
  formatText();
}

void RichText::insertElement(RichElement* element, int index) {
  if (element == nullptr) return;
  // A negative index inserts at the front.
  elements_.insert(static_cast<std::size_t>(std::max(index, 0)), element);
  formatText();
}

void RichText::removeElement(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= elements_.size()) return;
  elements_.erase(static_cast<std::size_t>(index));
  formatText();
}

void RichText::removeElement(RichElement* element) {
  elements_.eraseObject(element);
  formatText();
}

void RichText::setVerticalSpace(float space) {
  verticalSpace_ = space;
  formatText();
}

void RichText::ignoreContentAdaptWithSize(bool ignore) {
  Widget::ignoreContentAdaptWithSize(ignore);
  // The flag decides both whether lines wrap and whether the size is computed, so the pieces must
  // be laid out again.
  formatText();
}

void RichText::onSizeChanged() {
  // While adapting to content the size is a result of the layout, so a change of it must not start
  // another one.
  if (!isIgnoreContentAdaptWithSize()) formatText();
}

void RichText::formatText() {
  // Calls that arrive while a layout is running are dropped, so the pieces are not rebuilt halfway
  // through.
  if (formatting_) return;
  formatting_ = true;
  // Custom nodes are held by their elements and come back in the new layout, so the old pieces
  // leave without cleanup (a custom node keeps its actions and schedules).
  container_->removeAllChildrenWithCleanup(false);
  const bool wrap = !isIgnoreContentAdaptWithSize();
  LineBuilder lines(container_, getContentSize().width, wrap);
  float emptyHeight = 0.f;
  for (RichElement* element : elements_) {
    switch (element->getType()) {
      case RichElement::Type::TEXT:
        layText(lines, *static_cast<RichElementText*>(element), emptyHeight);
        break;
      case RichElement::Type::IMAGE: {
        const auto* image = static_cast<RichElementImage*>(element);
        Sprite* sprite = Sprite::create(image->getFilePath());
        sprite->setColor(image->getColor());
        sprite->setOpacity(image->getOpacity());
        sprite->setTag(image->getTag());
        lines.placeBlock(sprite, emptyHeight);
        break;
      }
      case RichElement::Type::CUSTOM: {
        Node* node = static_cast<RichElementCustomNode*>(element)->getCustomNode();
        // The node may still sit in some other parent, and it must be free before the container
        // can add it.
        node->removeFromParentAndCleanup(false);
        lines.placeBlock(node, emptyHeight);
        break;
      }
      case RichElement::Type::NEWLINE:
        // Before any text run emptyHeight is 0, so a leading new-line run makes a line without
        // height.
        lines.newLine(emptyHeight);
        break;
    }
  }

  std::vector<LineBuilder::Line>& laid = lines.lines();
  // The builder begins with one line, which would otherwise be counted for a text without
  // elements.
  if (elements_.empty()) laid.clear();
  float total = 0.f;
  float widest = 0.f;
  std::vector<float> heights;
  heights.reserve(laid.size());
  for (const LineBuilder::Line& line : laid) {
    float height = line.pieces.empty() ? line.minHeight : 0.f;
    for (const Node* piece : line.pieces) height = std::max(height, scaledHeight(piece));
    heights.push_back(height);
    total += height;
    widest = std::max(widest, line.width);
  }
  // Space goes between lines only: heights 20, 30 and 20 with a space of 5 give 80.
  if (laid.size() > 1) total += verticalSpace_ * static_cast<float>(laid.size() - 1);
  lineCount_ = static_cast<int>(laid.size());
  // This must come before the content height is read below, since the lines are placed down from
  // that height.
  if (!wrap) applyContentSize(Size(widest, total));

  float top = getContentSize().height;
  for (std::size_t i = 0; i < laid.size(); ++i) {
    // The y axis points up. For height 80, lines of 20, 30 and 20 and a space of 5, the bottoms
    // are at 60, 25 and 0. With a fixed size that is too low, the last lines fall below 0.
    const float baseline = top - heights[i];
    float x = 0.f;
    for (Node* piece : laid[i].pieces) {
      piece->setPosition(x, baseline);
      x += scaledWidth(piece);
    }
    top = baseline - verticalSpace_;
  }
  formatting_ = false;
}

}  // namespace engine::ui
