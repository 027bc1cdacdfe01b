// The pieces the full-screen lobby panels share (activities, the user-info tabs, rankings, the
// inbox and its message page): the stretched background, the tab strip, the back button, the
// tab buttons, the labels and edit boxes in the lobby's colours, the two button sounds and the
// lobby scene a screen hangs on. Engine thread only.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/label/Label.h"
#include "engine/menu/MenuItem.h"

namespace engine {
class Menu;
class Node;
class Sprite;
}  // namespace engine
namespace engine::extension {
class EditBox;
class EditBoxDelegate;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
}  // namespace engine::extension
class MainScene;

namespace lobbyframe {

/// The colour of lobby texts.
inline const engine::Color3B kTextColour{135, 63, 15};
/// How far the tab strip sits below the background's centre (points).
inline constexpr float kTabStripDrop = 40.5f;
/// The back button's height below the visible top (points).
inline constexpr float kBackButtonDrop = 66.f;
/// Tab buttons: distance from the visible right edge of each of the three, and below the top.
inline constexpr float kTabOffsets[] = {815.f, 600.f, 385.f};
inline constexpr float kTabDrop = 78.f;

/// Adds "table_bk.png" scaled to the visible size at the visible centre, with z order `z`.
engine::Sprite* addBackground(engine::Node* screen, int z);
/// Adds "tab_bk.png" scaled in x to the visible width less the lobby margin on each side, at
/// `background`'s position lowered by kTabStripDrop, with z order `z`. Its unscaled height is
/// what the panels size their tables by.
engine::Sprite* addTabStrip(engine::Node* screen, const engine::Sprite* background, int z);
/// An empty menu at (0, 0) added with z order `z`.
engine::Menu* addMenu(engine::Node* screen, int z);
/// The back button ("btn_t_back.png", pressed "btn_t_back_hover.png") at the visible left-top
/// corner, one margin and half its width in, kBackButtonDrop down. Not added.
engine::MenuItemSprite* createBackButton(const engine::MenuItem::Callback& action);
/// Tab button `index` (0..2, placed by kTabOffsets): the current one shows "tab.png" and is
/// disabled, another shows "tabs.png" with "tab.png" pressed; `titleFrame` sits at its centre.
engine::MenuItemSprite* createTabButton(int index, bool current, const std::string& titleFrame,
                                        const engine::MenuItem::Callback& action);
/// A menu at (0, 0) with z order 3 holding the back button, whose tap plays the cancel sound
/// and goes back to `callerId` when the lobby scene is `screen`'s parent.
engine::Menu* addBackMenu(engine::Node* screen, int callerId);
/// The table of a panel screen: as wide as the visible width less the two margins and 10, as
/// high as `strip`'s unscaled height less 20 (both whole points, written to `width` and
/// `height`), vertical, anchor (0, 0) at `origin`, z order 12, with `owner` as data source and
/// delegate. Loaded once added.
engine::extension::TableView* addPanelTable(engine::Node* screen, const engine::Sprite* strip,
                                            engine::extension::TableViewDataSource* source,
                                            engine::extension::TableViewDelegate* delegate,
                                            const engine::Vec2& origin, int& width, int& height);
/// Scales `sprite` to `width` x `height` points, or in x only to `width`; a missing picture is
/// left as it is.
void scaleTo(engine::Sprite* sprite, float width, float height);
void scaleXTo(engine::Sprite* sprite, float width);

/// A button of two sprite frames, the second shown pressed and, when `disabledFrame` is given,
/// a third shown while disabled.
engine::MenuItemSprite* createButton(const std::string& normalFrame,
                                     const std::string& pressedFrame,
                                     const std::string& disabledFrame,
                                     const engine::MenuItem::Callback& action);

/// A TTF label in the Chinese font.
engine::Label* createLabel(const std::string& text, float size,
                           const engine::Color3B& colour = kTextColour);
/// The same in a `box`, left-aligned and vertically centred.
engine::Label* createBoxLabel(const std::string& text, float size, const engine::Size& box,
                              const engine::Color3B& colour = kTextColour);
/// An edit box of `size` on a nine-slice "editbox_bk.png" with `capInsets`, in the Chinese font
/// at `fontSize`, at most `maxLength` characters, with `delegate`.
engine::extension::EditBox* createEditBox(const engine::Size& size, const engine::Rect& capInsets,
                                          float fontSize, int maxLength,
                                          engine::extension::EditBoxDelegate* delegate);

/// The button sounds.
void playOk();
void playCancel();

/// The lobby scene when it is `screen`'s parent, else null.
[[nodiscard]] MainScene* lobbyOf(const engine::Node* screen);
/// The first lobby scene among `node`'s ancestors (the node itself excluded), or null.
[[nodiscard]] MainScene* lobbyAbove(const engine::Node* node);

}  // namespace lobbyframe
