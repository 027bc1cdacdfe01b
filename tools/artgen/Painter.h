// The placeholder looks: a picture for every image and frame of the manifest, chosen by its
// name so that a player can read the screens: card faces (rank and suit in the corner, red and
// black, big jokers, the wildcard look), card backs, buttons and panels carrying their label,
// avatars, the spinner's phases, bars; anything else a labelled box.
#pragma once

#include <string>

#include "tools/artgen/Manifest.h"
#include "tools/artgen/Raster.h"

namespace artgen {

/// What a name asks for, told apart by the game's naming conventions.
enum class Look {
  CardBlank,   // "card_bk.png", "card_bk_s.png": the face a card's parts are laid on
  CardSuit,    // "card_pic_%d.png": suit 1 diamonds, 2 clubs, 3 hearts, 4 spades
  CardRank,    // "card_red_%02d.png", "card_black_%02d.png", "card_laizi_%02d.png"
  CardJoker,   // "card_53.png", "card_54.png" and their "_s" forms: whole faces
  CardMask,    // "card_mask.png": the darkening over a card being slid across
  CardBack,    // "othercard.png" and names with "back" or "beimian"
  WildMark,    // "laizi.png"
  Button,      // "btn_..."
  Spinner,     // "loading1.png" .. "loading6.png"
  Avatar,      // names with "avatar", "head" or "touxiang"
  Figure,      // a player's figure at the table ("boy.png", "girl.png", "m_dizhu.png",
               // "f_nongming.png", ...) and its mood frames ("dizhu_smile01.png", ...)
  Logo,        // names with "logo"
  Background,  // wide panels and backgrounds ("_bk", "bg") of at least 900 x 500 but the tab strip
  Panel,       // other "_bk" / "bg" / "panel" / "frame" names
  Bar,         // names with "inner", "bar" or "progress"
  Dot,         // names with "point" or "dot"
  CheckMark,   // "xuanze.png": a day reached
  Coin,        // "douzi.png" and names with "coin" that are no sheet or plate: a coin
  Face,        // "cry%d.png", "smile%d.png": the coin tip's face, frowning or smiling
  Tint,        // "hilitecolor.png": one flat colour, stretched into a row's stripe
  Sign,        // "chengyi.png": the times sign before a multiplier's digit, on a clear ground
  Field,       // "editbox_null.png": a text field, stretched by its 5-point edges
  Shine,       // names with "shine" or "guang": rays turning behind a banner
  Burst,       // "bomb%02d.png", "super%02d.png": an explosion growing frame by frame
  Cloud,       // names with "cloud"
  Rain,        // names with "rain"
  TableFelt,   // "game_table_center.png", "game_table_bottom.png", "game_top_bg.png": the table,
               // its rim and its top bar
  CharMap,     // a standalone image whose text is its glyph row, one equal cell per glyph
  Plate,       // other names with "button": a button's plate, its word a sprite of its own
  Box,         // anything else; without text in the manifest it carries no caption, as the
               // screens lay their own labels on such pictures
};

[[nodiscard]] Look lookOf(const std::string& name, int width, int height);
/// As lookOf, and a standalone image whose text is a row of ASCII glyphs, one equal cell each
/// across its width, is a character map; a button without a caption of its own is a plate (the
/// screen lays its word on it).
[[nodiscard]] Look lookOf(const Asset& asset);

/// Draws the picture of an image, frame or GIF frame at its manifest size (`phase` 0..1 through
/// an animation, for GIF frames).
[[nodiscard]] Raster paint(const Asset& asset, TextPainter& text, float phase = 0.f);

/// The caption a placeholder shows: the manifest's text, else the name without its extension
/// and a leading "btn_".
[[nodiscard]] std::string captionOf(const Asset& asset);

}  // namespace artgen
