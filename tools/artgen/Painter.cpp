// The placeholder looks, one drawing function per look.
#include "tools/artgen/Painter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace artgen {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr Colour kCardRed{205, 25, 35, 255};
constexpr Colour kCardBlack{25, 25, 30, 255};
constexpr Colour kWild{150, 40, 200, 255};
constexpr Colour kGold{250, 200, 40, 255};
constexpr Colour kInk{60, 30, 10, 255};
constexpr Colour kWhite{255, 255, 255, 255};
constexpr Colour kBrown{135, 63, 15, 255};
// A tall box at least this wide is a board the screens write on (the hall's notice panels).
constexpr float kBoardWidth = 300.f;
// Height over width from which a wide box counts as a board: at 300 points wide it must be at
// least 360 high. Both limits must hold in drawBox().
constexpr float kBoardAspect = 1.2f;

// Goes through unsigned char because std::tolower is undefined for negative values other than EOF.
// lookOf() and paint() match on lower-case stems, so two names that differ in case alone share
// look and colour.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Cuts at the last dot, so "a.b.png" gives "a.b"; a name without a dot comes back whole.
std::string stemOf(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool has(const std::string& s, const char* part) {
  return s.find(part) != std::string::npos;
}

// A stable colour for a name, so each placeholder keeps its look from build to build.
Colour hueOf(const std::string& name) {
  // FNV-1a over the bytes of the name. Unsigned overflow wraps by definition, which keeps the
  // result the same on every platform; std::hash gives no such promise. Changing the hash
  // recolours every placeholder that takes its colour from its name.
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  // The hash picks one of 360 degrees, and each unit of `hue` is a sixth of the colour circle. A
  // remainder of 90 gives hue 1.5 and x 0.5, so case 1 yields r 0.5, g 1, b 0, which `channel`
  // turns into 140, 210, 70.
  const float hue = static_cast<float>(h % 360) / 60.f;
  const float x = 1.f - std::fabs(std::fmod(hue, 2.f) - 1.f);
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue)) {
    case 0:
      r = 1;
      g = x;
      break;
    case 1:
      r = x;
      g = 1;
      break;
    case 2:
      g = 1;
      b = x;
      break;
    case 3:
      g = x;
      b = 1;
      break;
    case 4:
      r = x;
      b = 1;
      break;
    default:
      r = 1;
      b = x;
      break;
  }
  // Channels run from 70 to 210, so no name gives a colour close to black or to full white, and
  // shade() has room to go either way.
  auto channel = [](float v) { return static_cast<uint8_t>(70 + v * 140); };
  return Colour{channel(r), channel(g), channel(b), 255};
}

// Reads the last run of digits, wherever it stands: "card_53_s" gives 53, "dizhu_cry01" gives 1. A
// stem without digits gives 0, which paint() takes as "no number" for an emoticon.
int numberIn(const std::string& stem) {
  std::size_t end = stem.size();
  while (end > 0 && !std::isdigit(static_cast<unsigned char>(stem[end - 1]))) --end;
  std::size_t start = end;
  while (start > 0 && std::isdigit(static_cast<unsigned char>(stem[start - 1]))) --start;
  return start == end ? 0 : std::stoi(stem.substr(start, end - start));
}

const char* rankText(int rank) {
  static const char* const kRanks[] = {"?", "A", "2", "3",  "4", "5", "6",
                                       "7", "8", "9", "10", "J", "Q", "K"};
  // Slot 0 serves as the answer for a rank out of range, so the table is indexed by the rank
  // itself, 1 for the ace to 13 for the king.
  return rank >= 1 && rank <= 13 ? kRanks[rank] : kRanks[0];
}

// Returns a paint function that blends from `top` at y 0 to `bottom` at y `height`. It captures by
// value, so it stays valid after this call returns. The lower bound of 1 keeps a zero height from
// dividing by zero, and the clamp holds the end colours outside the range.
std::function<Colour(float, float)> vertical(Colour top, Colour bottom, float height) {
  return [=](float, float y) {
    return mix(top, bottom, std::clamp(y / std::max(1.f, height), 0.f, 1.f));
  };
}

// --- cards ------------------------------------------------------------------------------------

float cardRadius(float w) {
  // 8% of the width, but at least 3, which applies below 37.5 pixels; drawCardBlank() takes 1 off
  // for its inner edge and still has a rounded corner of 2.
  return std::max(3.f, w * 0.08f);
}

void drawCardBlank(Raster& r) {
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  // The grey shape covers the whole card and the lighter one is laid 1.5 inside it; what stays
  // visible of the grey is the card's edge.
  r.fill(roundedRect(0, 0, w, h, cardRadius(w)), Colour{150, 150, 150, 255});
  r.fill(roundedRect(1.5f, 1.5f, w - 3, h - 3, cardRadius(w) - 1),
         vertical(Colour{255, 255, 255, 255}, Colour{238, 236, 228, 255}, h));
}

// A suit symbol filling a box of size s centred at (cx, cy).
Shape suitShape(int suit, float cx, float cy, float s) {
  // Lobe radius of the heart and the spade; the clubs have their own, smaller one.
  const float r = s * 0.27f;
  // Suits are numbered 1 diamonds, 2 clubs, 3 hearts, 4 spades. lookOf() lets only 1 to 4 through
  // as a CardSuit, so the default case stands for clubs.
  switch (suit) {
    case 1:  // diamonds
      return polygon(
          {{cx, cy - s * 0.5f}, {cx + s * 0.38f, cy}, {cx, cy + s * 0.5f}, {cx - s * 0.38f, cy}});
    case 3: {  // hearts: two lobes over a point
      // The lobe centres lie 0.95 r from the middle line, a little less than the radius, so the
      // two lobes overlap and leave no slit between them.
      auto lobes = either(ellipse(cx - r * 0.95f, cy - s * 0.16f, r, r),
                          ellipse(cx + r * 0.95f, cy - s * 0.16f, r, r));
      return either(lobes, polygon({{cx - s * 0.49f, cy - s * 0.08f},
                                    {cx + s * 0.49f, cy - s * 0.08f},
                                    {cx, cy + s * 0.46f}}));
    }
    case 4: {  // spades: a point over two lobes and a stem
      // The heart's construction turned upside down: the lobes sit low and the triangle points up.
      auto lobes = either(ellipse(cx - r * 0.95f, cy + s * 0.1f, r, r),
                          ellipse(cx + r * 0.95f, cy + s * 0.1f, r, r));
      auto blade = either(lobes, polygon({{cx - s * 0.49f, cy + s * 0.02f},
                                          {cx + s * 0.49f, cy + s * 0.02f},
                                          {cx, cy - s * 0.48f}}));
      // The stem's tip starts inside the lobes, which hides the join.
      return either(blade, polygon({{cx, cy + s * 0.05f},
                                    {cx + s * 0.16f, cy + s * 0.5f},
                                    {cx - s * 0.16f, cy + s * 0.5f}}));
    }
    default: {  // clubs: three leaves and a stem
      const float lr = s * 0.22f;
      // The small ellipse in the middle fills the gap that the three leaves would leave between
      // them.
      auto leaves =
          either(either(ellipse(cx, cy - s * 0.24f, lr, lr), ellipse(cx, cy, s * 0.13f, s * 0.13f)),
                 either(ellipse(cx - s * 0.25f, cy + s * 0.06f, lr, lr),
                        ellipse(cx + s * 0.25f, cy + s * 0.06f, lr, lr)));
      return either(leaves, polygon({{cx, cy - s * 0.05f},
                                     {cx + s * 0.15f, cy + s * 0.5f},
                                     {cx - s * 0.15f, cy + s * 0.5f}}));
    }
  }
}

void drawSuit(Raster& r, int suit) {
  // Sized by the shorter side, so the symbol keeps its proportions in a box that is not square.
  const float s = static_cast<float>(std::min(r.width(), r.height()));
  r.fill(suitShape(suit, r.width() / 2.f, r.height() / 2.f, s * 0.96f),
         suit == 1 || suit == 3 ? kCardRed : kCardBlack);
}

void drawRank(Raster& r, TextPainter& text, int rank, Colour colour, bool wild) {
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  if (wild) {
    // The wildcard look: the rank in purple on a gold ground, so it stands out in a row.
    r.fill(roundedRect(0, 0, w, h, std::min(w, h) * 0.2f), Colour{255, 225, 120, 255});
    text.draw(r, rankText(rank), 1, 1, w - 2, h - 2, colour, static_cast<int>(h * 1.1f), 1, kWhite,
              true);
    return;
  }
  text.draw(r, rankText(rank), 0, 0, w, h, colour, static_cast<int>(h * 1.15f), 0, {}, true);
}

void drawJoker(Raster& r, TextPainter& text, bool big, bool small) {
  drawCardBlank(r);
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  const Colour colour = big ? kCardRed : kCardBlack;
  // "JOKER" down the top-left edge, a star in the middle, the Chinese name below it.
  const char* letters[] = {"J", "O", "K", "E", "R"};
  // Five letters start at 5% of the height and end at 60%, or at 70% with the larger letters of
  // the small card. Both stay above the name's box, which begins at 72%; a larger factor would run
  // into it.
  const float letterH = h * (small ? 0.13f : 0.11f);
  for (int i = 0; i < 5; ++i) {
    text.draw(r, letters[i], w * 0.04f, h * 0.05f + letterH * static_cast<float>(i), w * 0.22f,
              letterH, colour, static_cast<int>(letterH * 1.2f), 0, {}, true);
  }
  // The star stands right of the middle because the letter column takes the left part of the card,
  // from 4% to 26% of the width.
  const float cx = w * 0.58f;
  const float cy = h * 0.45f;
  const float size = std::min(w * 0.36f, h * 0.3f);
  r.fill(star(cx, cy, size, size * 0.45f), big ? kGold : Colour{120, 120, 130, 255});
  // The area between the full star and a smaller one on the same centre gives the star an outline
  // in the joker's own colour.
  r.fill(ringOf(star(cx, cy, size, size * 0.45f), star(cx, cy, size * 0.82f, size * 0.37f)),
         colour);
  text.draw(r, big ? "大王" : "小王", w * 0.28f, h * 0.72f, w * 0.66f, h * 0.22f, colour,
            static_cast<int>(h * 0.2f), 0, {}, true);
}

void drawCardBack(Raster& r) {
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  r.fill(roundedRect(0, 0, w, h, cardRadius(w)), Colour{240, 240, 245, 255});
  const float inset = std::max(2.f, w * 0.07f);
  auto inner = roundedRect(inset, inset, w - 2 * inset, h - 2 * inset, cardRadius(w) * 0.6f);
  // Seven cells across the card, but none narrower than 4 pixels, so that the lattice stays
  // visible on small cards.
  const float cell = std::max(4.f, w / 7.f);
  r.fill(inner, [cell](float x, float y) {
    // A lattice of diamonds in two blues.
    const float u = std::fmod(x + y, cell * 2.f);
    // std::fmod keeps the sign of its first argument, and x - y is negative wherever y is larger.
    // Adding 1000 cells, an even number, makes it positive without moving the pattern. With a cell
    // of 20, the point (10, 15) gives 35; without the shift it would give -5, pass the test below
    // 20 and get the other blue.
    const float v = std::fmod(x - y + 1000.f * cell, cell * 2.f);
    // Each test splits the plane into diagonal stripes, one set per direction; a point is dark
    // where exactly one of them holds, which makes the diamonds.
    return (u < cell) != (v < cell) ? Colour{30, 70, 160, 255} : Colour{50, 100, 200, 255};
  });
  r.fill(ellipse(w / 2, h / 2, w * 0.22f, w * 0.22f), kGold);
  r.fill(star(w / 2, h / 2, w * 0.17f, w * 0.07f), Colour{200, 40, 40, 255});
}

void drawMask(Raster& r) {
  const float w = static_cast<float>(r.width());
  // The low alpha lets the card below show through, and the corners use the same radius as the
  // card, so the mask covers a card of the same size edge to edge.
  r.fill(roundedRect(0, 0, w, static_cast<float>(r.height()), cardRadius(w)),
         Colour{20, 20, 60, 110});
}

void drawWildMark(Raster& r, TextPainter& text) {
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  const float s = std::min(w, h);
  r.fill(ellipse(w / 2, h / 2, s / 2, s / 2), kWild);
  r.fill(star(w / 2, h / 2, s * 0.42f, s * 0.18f), kGold);
  (void)text;
}

// --- interface pieces -------------------------------------------------------------------------

Colour buttonColour(const std::string& stem) {
  if (has(stem, "ok") || has(stem, "confirm") || has(stem, "yes") || has(stem, "sure"))
    return Colour{60, 170, 70, 255};
  if (has(stem, "cancel") || has(stem, "close") || has(stem, "no_") || has(stem, "back"))
    return Colour{100, 120, 150, 255};
  if (has(stem, "pay") || has(stem, "buy") || has(stem, "charge") || has(stem, "chongzhi"))
    return Colour{240, 140, 30, 255};
  if (has(stem, "quit") || has(stem, "logout") || has(stem, "exit"))
    return Colour{200, 60, 50, 255};
  if (has(stem, "wx") || has(stem, "weixin") || has(stem, "wechat"))
    return Colour{40, 180, 90, 255};
  if (has(stem, "denglu") || has(stem, "login")) return Colour{50, 120, 210, 255};
  return hueOf(stem);
}

bool endsWithAny(const std::string& stem, std::initializer_list<const char*> suffixes) {
  for (const char* suffix : suffixes) {
    const std::string s(suffix);
    // The stem must be longer than the suffix: this keeps the subtraction from wrapping below
    // zero, and a stem that is nothing but a suffix is no variant.
    if (stem.size() > s.size() && stem.compare(stem.size() - s.size(), s.size(), s) == 0)
      return true;
  }
  return false;
}

// Every suffix here and in isDisabledVariant() begins with its only underscore, so what follows
// the last underscore of the stem decides. "_down" and "_selected" are therefore not mistaken for
// the disabled "_d", and no stem is both pressed and disabled.
bool isPressedVariant(const std::string& stem) {
  return endsWithAny(
      stem, {"_hover", "_s", "_selected", "_select", "_press", "_pressed", "_down", "_h", "_sel"});
}

bool isDisabledVariant(const std::string& stem) {
  return endsWithAny(stem, {"_d", "_disable", "_disabled", "_gray", "_grey", "_dis"});
}

// `stem` is `prefix` followed by exactly `digits` digits (and `suffix`), the number within
// [low, high].
bool isNumbered(const std::string& stem, const std::string& prefix, int digits, int low, int high,
                const std::string& suffix = "") {
  // The exact length comes first: it keeps the positions used below inside the stem and refuses
  // extra characters. "card_53_s" passes with prefix "card_", two digits and suffix "_s", as 5 + 2
  // + 2 is 9; "card_530" fails for two digits.
  if (stem.size() != prefix.size() + static_cast<std::size_t>(digits) + suffix.size()) return false;
  if (stem.compare(0, prefix.size(), prefix) != 0) return false;
  if (stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  int value = 0;
  for (int i = 0; i < digits; ++i) {
    const char c = stem[prefix.size() + static_cast<std::size_t>(i)];
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    // Leading zeros count as digits but not towards the value: "card_red_07" gives 7, so a rank
    // below ten has to be written with two digits to match.
    value = value * 10 + (c - '0');
  }
  return value >= low && value <= high;
}

void drawButton(Raster& r, TextPainter& text, const std::string& stem, const std::string& caption) {
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  // The stem sets the colour and its suffix then changes it: pressed darkens the colour, disabled
  // replaces it with grey. Rim, body and text outline all derive from the result, so they change
  // together.
  Colour base = buttonColour(stem);
  if (isPressedVariant(stem)) base = shade(base, 0.75f);
  if (isDisabledVariant(stem)) base = Colour{150, 150, 150, 255};
  const float radius = std::min(h * 0.35f, w * 0.2f);
  // Painted from the outside in: a dark shape over the full box, the body 2 pixels inside it so
  // that a rim remains, then a translucent white band near the top as gloss. The text goes on
  // last, over the gloss.
  r.fill(roundedRect(0, 0, w, h, radius), shade(base, 0.55f));
  r.fill(roundedRect(2, 2, w - 4, h - 4, radius - 2), vertical(shade(base, 1.25f), base, h));
  r.fill(roundedRect(w * 0.06f, 3, w * 0.88f, h * 0.35f, radius * 0.6f), Colour{255, 255, 255, 50});
  // One pixel of outline for each full 30 of height, and never none: a height of 90 gives 3, a
  // height of 20 gives 1.
  const int outline = std::max(1, static_cast<int>(h / 30.f));
  text.draw(r, caption, w * 0.08f, h * 0.1f, w * 0.84f, h * 0.8f, kWhite,
            static_cast<int>(h * 0.6f), outline, shade(base, 0.4f), true);
}

// Six dots on a circle, of which `phase` picks the brightest. Phase 1 lights the top dot, and
// phase 7 looks the same as phase 1, as the places repeat every six.
void drawSpinner(Raster& r, int phase) {
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  const float radius = std::min(w, h) * 0.36f;
  const float dot = std::min(w, h) * 0.09f;
  constexpr int kDots = 6;
  for (int i = 0; i < kDots; ++i) {
    // The bright dot walks round clockwise, one place per phase, with a fading tail.
    const int behind = ((phase - 1 - i) % kDots + kDots) % kDots;
    // Dot 0 stands at the top because of the quarter turn taken off; y grows downwards, so a
    // growing angle moves clockwise.
    const float angle = -kPi / 2.f + 2.f * kPi * static_cast<float>(i) / kDots;
    // The last dot of the tail has alpha 255 - 5 * 38 = 65, so the value stays within a byte and
    // the dot stays visible. More dots would need a smaller step.
    const uint8_t alpha = static_cast<uint8_t>(255 - behind * 38);
    r.fill(ellipse(w / 2 + radius * std::cos(angle), h / 2 + radius * std::sin(angle), dot, dot),
           Colour{255, 235, 170, alpha});
  }
}

void drawAvatar(Raster& r, const std::string& stem) {
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  const float s = std::min(w, h);
  // The ground colour comes from the name, which is what tells one avatar from another; the head
  // and shoulders are the same for all.
  const Colour ground = hueOf(stem);
  r.fill(roundedRect(0, 0, w, h, s * 0.12f), shade(ground, 0.7f));
  r.fill(roundedRect(s * 0.04f, s * 0.04f, w - s * 0.08f, h - s * 0.08f, s * 0.1f), ground);
  const float cx = w / 2;
  // The centre lies almost on the lower edge, so just about the upper half shows. The face comes
  // after the shoulders and covers where they meet.
  r.fill(ellipse(cx, h * 0.98f, s * 0.42f, s * 0.3f), Colour{60, 80, 140, 255});     // shoulders
  r.fill(ellipse(cx, h * 0.45f, s * 0.26f, s * 0.28f), Colour{250, 215, 180, 255});  // face
  // Keeps the part of the ellipse above its centre line, a cap of hair that leaves the face below
  // it free.
  r.fill(above(ellipse(cx, h * 0.36f, s * 0.28f, s * 0.22f), h * 0.36f),
         Colour{50, 35, 25, 255});  // hair
  r.fill(ellipse(cx - s * 0.09f, h * 0.45f, s * 0.03f, s * 0.04f), Colour{40, 30, 30, 255});
  r.fill(ellipse(cx + s * 0.09f, h * 0.45f, s * 0.03f, s * 0.04f), Colour{40, 30, 30, 255});
  // The inner ellipse sits higher than the outer one, so the ring between them is thickest at the
  // bottom. Cutting off all above 53% of the height leaves a curve that thins towards its ends.
  r.fill(below(ringOf(ellipse(cx, h * 0.52f, s * 0.11f, s * 0.08f),
                      ellipse(cx, h * 0.5f, s * 0.1f, s * 0.07f)),
               h * 0.53f),
         Colour{180, 60, 60, 255});  // smile
}

// Whether a stem names a table figure or one of its mood frames ("dizhu_cry01").
bool isFigure(const std::string& stem) {
  // These names must match in full; a longer stem such as "girl_1" is no figure by this test.
  for (const char* whole : {"boy", "girl", "m_dizhu", "f_dizhu", "m_nongming", "f_nongming"}) {
    if (stem == whole) return true;
  }
  for (const char* set : {"dizhu_", "nongming_", "fdizhu_", "fnongming_"}) {
    for (const char* mood : {"normal", "smile", "cry"}) {
      const std::string prefix = std::string(set) + mood;
      // A mood frame is the prefix and two more characters, whatever they are: "dizhu_cry01" has 9
      // + 2 = 11. The sets carry no "m" or "f_" form, as the mood frames are named "dizhu_" and
      // "fdizhu_".
      if (stem.size() == prefix.size() + 2 && stem.rfind(prefix, 0) == 0) return true;
    }
  }
  return false;
}

// A standing figure without words and the same on both sides: the right seat shows it mirrored,
// which must not change how it reads. The landlord wears a gold cap, a farmer a straw hat, a
// female figure long hair; a mood frame smiles or cries.
void drawFigure(Raster& r, const std::string& stem) {
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  const float cx = w / 2;
  // Covers the three ways a female figure is named: "girl", a leading "f_" as in "f_dizhu", and
  // the mood frames' "fdizhu" and "fnongming".
  const bool female = stem == "girl" || stem.rfind("f_", 0) == 0 || stem.rfind("fdizhu", 0) == 0 ||
                      stem.rfind("fnongming", 0) == 0;
  const bool landlord = has(stem, "dizhu");
  const bool farmer = has(stem, "nongming");
  // The role is tested before the sex, so a female landlord wears the landlord's red coat and is
  // told apart by her hair.
  const Colour coat = landlord ? Colour{190, 40, 40, 255}
                      : farmer ? Colour{60, 120, 90, 255}
                      : female ? Colour{220, 110, 160, 255}
                               : Colour{60, 90, 170, 255};
  const Colour hair{50, 35, 25, 255};
  const Colour skin{250, 215, 180, 255};
  const Colour ink{40, 30, 30, 255};
  const float headY = h * 0.34f;
  const float headR = w * 0.2f;
  // Drawn before coat and head, so the long hair falls behind both and shows only at the sides.
  if (female)
    r.fill(roundedRect(cx - headR * 1.25f, headY - headR, headR * 2.5f, headR * 2.6f, headR), hair);
  // A darker coat shape with a slightly smaller one over it, which leaves a dark edge all round.
  r.fill(polygon({{cx - w * 0.18f, h * 0.56f},
                  {cx + w * 0.18f, h * 0.56f},
                  {cx + w * 0.42f, h * 0.99f},
                  {cx - w * 0.42f, h * 0.99f}}),
         shade(coat, 0.7f));
  r.fill(polygon({{cx - w * 0.15f, h * 0.58f},
                  {cx + w * 0.15f, h * 0.58f},
                  {cx + w * 0.38f, h * 0.97f},
                  {cx - w * 0.38f, h * 0.97f}}),
         coat);
  r.fill(ellipse(cx, headY, headR, headR * 1.1f), skin);
  // Short hair is for the plain male figure alone; landlord and farmer have headgear there
  // instead.
  if (!female && !landlord && !farmer) {
    r.fill(
        above(ellipse(cx, headY - headR * 0.2f, headR * 1.05f, headR * 0.9f), headY - headR * 0.3f),
        hair);
  }
  // The fringe is drawn over the face, and for a female landlord or farmer the headgear below then
  // covers part of it. Hair has to stay ahead of the hats in this order.
  if (female)
    r.fill(
        above(ellipse(cx, headY - headR * 0.3f, headR * 1.05f, headR * 0.8f), headY - headR * 0.4f),
        hair);
  if (landlord) {
    const float base = headY - headR * 0.7f;
    // The outline runs from the left end of the base up over three points, the middle one the
    // highest, and down to the right end. Left and right use the same factors, which keeps the
    // mirrored figure identical.
    r.fill(polygon({{cx - headR * 1.1f, base},
                    {cx - headR * 1.1f, base - headR * 0.9f},
                    {cx - headR * 0.5f, base - headR * 0.45f},
                    {cx, base - headR * 1.1f},
                    {cx + headR * 0.5f, base - headR * 0.45f},
                    {cx + headR * 1.1f, base - headR * 0.9f},
                    {cx + headR * 1.1f, base}}),
           Colour{235, 190, 60, 255});
  }
  if (farmer) {
    const float brim = headY - headR * 0.6f;
    // The brim is a flat ellipse; the crown of the hat is cut off at the brim's centre line and
    // drawn after it, so it seems to rise out of the brim.
    r.fill(ellipse(cx, brim, headR * 1.8f, headR * 0.3f), Colour{215, 180, 100, 255});
    r.fill(above(ellipse(cx, brim, headR * 0.9f, headR * 0.8f), brim), Colour{200, 165, 85, 255});
  }
  const float eyeY = headY + headR * 0.05f;
  r.fill(ellipse(cx - headR * 0.4f, eyeY, headR * 0.12f, headR * 0.16f), ink);
  r.fill(ellipse(cx + headR * 0.4f, eyeY, headR * 0.12f, headR * 0.16f), ink);
  const float mouthY = headY + headR * 0.5f;
  const Colour lips{180, 60, 60, 255};
  if (has(stem, "cry")) {
    // The smile's method turned over: the inner ellipse sits lower than the outer, so the ring is
    // thickest at the top, and only its upper part is kept. The corners of the mouth point down.
    r.fill(above(ringOf(ellipse(cx, mouthY + headR * 0.2f, headR * 0.4f, headR * 0.3f),
                        ellipse(cx, mouthY + headR * 0.24f, headR * 0.32f, headR * 0.22f)),
                 mouthY + headR * 0.1f),
           lips);
    // One tear below each eye, placed by the sign of `side` so that both halves stay alike.
    for (float side : {-1.f, 1.f}) {
      r.fill(ellipse(cx + side * headR * 0.45f, eyeY + headR * 0.35f, headR * 0.08f, headR * 0.16f),
             Colour{120, 180, 255, 255});
    }
  } else {
    // Everything that does not cry smiles, the "normal" frames and the whole names included; a
    // "smile" frame has a wider and deeper mouth, 0.455 of the head's radius to each side against
    // 0.325.
    const float open = has(stem, "smile") ? 0.35f : 0.25f;
    r.fill(
        below(ringOf(ellipse(cx, mouthY - headR * 0.1f, headR * open * 1.3f, headR * open),
                     ellipse(cx, mouthY - headR * 0.14f, headR * open * 1.1f, headR * open * 0.8f)),
              mouthY - headR * 0.05f),
        lips);
  }
}

void drawLogo(Raster& r, TextPainter& text, const std::string& caption) {
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  // Two translucent plates, the second inside the first, which gives a darker border. The text box
  // is taller than the plates, from 10% to 90% of the height against 20% to 80%, so large letters
  // may stand out above and below them.
  r.fill(roundedRect(w * 0.02f, h * 0.2f, w * 0.96f, h * 0.6f, h * 0.3f), Colour{170, 30, 30, 230});
  r.fill(roundedRect(w * 0.04f, h * 0.24f, w * 0.92f, h * 0.52f, h * 0.26f),
         Colour{215, 60, 40, 240});
  text.draw(r, caption, w * 0.08f, h * 0.1f, w * 0.84f, h * 0.8f, kGold, static_cast<int>(h * 0.7f),
            std::max(2, static_cast<int>(h / 40.f)), Colour{90, 20, 10, 255}, true);
}

void drawBackground(Raster& r, const std::string& stem) {
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  // The lobby's background in blue, any other (the table's felt) in green, with a faint lattice.
  const bool lobby = has(stem, "main");
  const Colour centre = lobby ? Colour{70, 110, 190, 255} : Colour{40, 140, 80, 255};
  const Colour edge = shade(centre, 0.55f);
  r.fill(everywhere(), [=](float x, float y) {
    const float dx = (x - w / 2) / (w / 2);
    const float dy = (y - h / 2) / (h / 2);
    // dx and dy run from -1 to 1, so a corner lies about 1.41 from the centre and a side's middle
    // 1. Dividing by 1.4 brings the full edge colour into the corners, while the middle of a side
    // is some 71% of the way there.
    Colour c = mix(centre, edge, std::clamp(std::sqrt(dx * dx + dy * dy) / 1.4f, 0.f, 1.f));
    // Two sets of diagonal stripes 24 pixels wide; where the sum of their numbers is even, the
    // colour is a little lighter. Integer division rounds towards zero, which would make a double
    // stripe where x - y changes sign, so 4800 is added first. That is 200 whole stripes, an even
    // number, so the pattern keeps its place, and it exceeds kMaxSide, so the sum stays positive.
    if ((static_cast<int>(x + y) / 24 + static_cast<int>(x - y + 4800) / 24) % 2 == 0)
      c = shade(c, 1.04f);
    return c;
  });
}

void drawPanel(Raster& r, TextPainter& text, const std::string& caption, bool titled) {
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  // 15% of the shorter side, held at 24 from 160 pixels on, so large panels do not get oversized
  // corners.
  const float radius = std::min(24.f, std::min(w, h) * 0.15f);
  r.fill(roundedRect(0, 0, w, h, radius), kBrown);
  r.fill(roundedRect(4, 4, w - 8, h - 8, radius - 3),
         vertical(Colour{255, 248, 228, 255}, Colour{240, 222, 185, 255}, h));
  // paint() sets `titled` only when the manifest gives a text. Without this test the panel would
  // show the file name that captionOf() falls back to.
  if (titled) {
    text.draw(r, caption, w * 0.1f, 6, w * 0.8f, std::min(h * 0.2f, 44.f), kInk, 36, 0, {}, true);
  }
}

void drawBar(Raster& r, const std::string& stem) {
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  // The loading bar has a fixed orange; other bars take a colour from their name.
  const Colour base = has(stem, "loading") ? Colour{250, 160, 40, 255} : hueOf(stem);
  // A radius of half the height makes both ends round, and the gradient from lighter to darker
  // gives the bar its curve.
  r.fill(roundedRect(0, 0, w, h, h / 2), vertical(shade(base, 1.3f), shade(base, 0.8f), h));
}

void drawTrough(Raster& r) {
  // The loading frame: a dark plate with the bar's trough along its lower part.
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  r.fill(roundedRect(0, 0, w, h, h * 0.25f), Colour{60, 40, 20, 200});
  // The trough runs from 62% to 92% of the height and stays 2% of the width clear of either side.
  r.fill(roundedRect(w * 0.02f, h * 0.62f, w * 0.96f, h * 0.3f, h * 0.15f),
         Colour{20, 15, 10, 255});
}

void drawBox(Raster& r, TextPainter& text, const std::string& stem, const std::string& caption) {
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  const Colour base = hueOf(stem);
  const float radius = std::min(w, h) * 0.15f;
  r.fill(roundedRect(0, 0, w, h, radius), shade(base, 0.6f));
  r.fill(roundedRect(2, 2, w - 4, h - 4, radius - 2), base);
  // Both limits count: a wide but low box still gets its caption in the middle, as does a tall but
  // narrow one.
  if (w >= kBoardWidth && h >= w * kBoardAspect) {
    // A board that screens fill with text: its caption is a header, leaving the middle clear.
    const float header = std::min(h * 0.12f, 60.f);
    // The header is 12% of the height, at most 60: a 360 high board gets 43, and the limit applies
    // from 500 on. The return that follows keeps the centred caption below from being drawn as
    // well.
    r.fill(roundedRect(2, 2, w - 4, header, radius - 2), shade(base, 0.8f));
    text.draw(r, caption, w * 0.06f, 4, w * 0.88f, header - 6, kWhite, static_cast<int>(header), 1,
              shade(base, 0.35f));
    return;
  }
  // `caption` is the manifest's own text here, so a box without one stays blank and shows no file
  // name.
  text.draw(r, caption, w * 0.06f, h * 0.06f, w * 0.88f, h * 0.88f, kWhite,
            static_cast<int>(h * 0.5f), std::max(1, static_cast<int>(h / 40.f)),
            shade(base, 0.35f));
}

void drawTableFelt(Raster& r, const std::string& stem) {
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  // lookOf() sends three stems here. "game_top_bg" is the one that contains "top";
  // "game_table_bottom" does not, so the order of the two tests does no harm, and
  // "game_table_center" falls through to the felt.
  if (has(stem, "top")) {
    // The table's top bar: dark wood under the light clock the bar writes on it.
    r.fill(everywhere(), vertical(Colour{105, 62, 30, 255}, Colour{70, 40, 18, 255}, h));
    // An edge strip of 6% of the height, but at least 2 pixels so that it does not vanish on a low
    // bar.
    r.fill(roundedRect(0, h - std::max(2.f, h * 0.06f), w, h, 0), Colour{40, 22, 10, 255});
    return;
  }
  if (has(stem, "bottom")) {
    // The rim along the foot of the screen: light wood with a darker edge on top, as the table
    // writes its ticket text on it in dark brown.
    r.fill(everywhere(), vertical(Colour{240, 212, 165, 255}, Colour{212, 172, 118, 255}, h));
    r.fill(roundedRect(0, 0, w, std::max(2.f, h * 0.06f), 0), Colour{150, 95, 45, 255});
    return;
  }
  // The felt: green, lighter towards its middle, narrower at its far edge as a table seen from
  // the own seat, so that the players at the sides (drawn below the table) show beside it.
  const float inset = w * 0.16f;
  // The dark shape shows as a rim 3 pixels wide at the top and along the slanted sides. The
  // lighter felt reaches down to the foot, so there is no rim there.
  r.fill(polygon({{inset, 0}, {w - inset, 0}, {w, h}, {0, h}}), Colour{25, 90, 50, 255});
  r.fill(polygon({{inset + 3, 3}, {w - inset - 3, 3}, {w - 3, h}, {3, h}}), [=](float x, float y) {
    const float dx = (x - w / 2) / (w / 2);
    // The lightest point lies at 60% of the height. Dividing by the full height, where dx is
    // divided by half the width, makes the colour change more slowly downwards than sideways.
    const float dy = (y - h * 0.6f) / h;
    return mix(Colour{50, 150, 85, 255}, Colour{30, 105, 60, 255},
               std::clamp(std::sqrt(dx * dx + dy * dy), 0.f, 1.f));
  });
}

// One glyph centred in each equal cell, on a clear ground, as a char-map label cuts the sheet.
void drawCharMap(Raster& r, TextPainter& text, const std::string& stem, const std::string& glyphs) {
  // Relies on isGlyphRow(), through which a sheet gets here: the text is not empty, the width is a
  // whole multiple of its length, and each glyph is one byte. "0123456789" on a 160 wide sheet
  // gives cells of 16. Text with multi-byte characters would be cut apart by the substr() below.
  const float cell = static_cast<float>(r.width()) / static_cast<float>(glyphs.size());
  const float h = static_cast<float>(r.height());
  Colour colour{255, 240, 200, 255};
  if (has(stem, "lose")) colour = Colour{170, 200, 255, 255};
  // Tested after "lose", so a stem with both words comes out gold.
  if (has(stem, "win") || has(stem, "hover")) colour = kGold;
  const int outline = std::max(1, static_cast<int>(h / 25.f));
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    text.draw(r, glyphs.substr(i, 1), cell * static_cast<float>(i), 0, cell, h, colour,
              static_cast<int>(h * 0.95f), outline, kInk, true);
  }
}

void drawCheckMark(Raster& r) {
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  const float s = std::min(w, h);
  r.fill(ellipse(w / 2, h / 2, s * 0.48f, s * 0.48f), Colour{40, 160, 60, 255});
  // The six points go round the tick: the end of the short arm, the notch between the arms, the
  // end of the long arm, and the lower elbow last. The points must stay in this order, or the
  // outline crosses itself.
  r.fill(polygon({{w / 2 - s * 0.3f, h / 2},
                  {w / 2 - s * 0.18f, h / 2 - s * 0.1f},
                  {w / 2 - s * 0.06f, h / 2 + s * 0.06f},
                  {w / 2 + s * 0.22f, h / 2 - s * 0.26f},
                  {w / 2 + s * 0.32f, h / 2 - s * 0.14f},
                  {w / 2 - s * 0.06f, h / 2 + s * 0.28f}}),
         kWhite);
}

// A round yellow face at `phase` 0..1 of its animation (a bob and a blink); `mood` 0 smiles,
// 1 opens its mouth, 2 frowns.
void drawFace(Raster& r, int mood, float phase) {
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  const float s = std::min(w, h);
  // One full sine wave over the phase, so the face is at the same height at 0 and at 1 and the
  // animation loops without a jump. The swing of 0.06 s and the radius of 0.42 s add up to 0.48 s,
  // so the face stays inside its box.
  const float bob = std::sin(phase * 2.f * kPi) * s * 0.06f;
  const float cx = w / 2;
  const float cy = h / 2 + bob;
  r.fill(ellipse(cx, cy, s * 0.42f, s * 0.42f), Colour{250, 200, 40, 255});
  // The blink flattens the eyes to a fifth of their height for phases between 0.7 and 0.85.
  const float eye = phase > 0.7f && phase < 0.85f ? s * 0.01f : s * 0.05f;
  r.fill(ellipse(cx - s * 0.14f, cy - s * 0.1f, s * 0.04f, eye), Colour{60, 40, 20, 255});
  r.fill(ellipse(cx + s * 0.14f, cy - s * 0.1f, s * 0.04f, eye), Colour{60, 40, 20, 255});
  if (mood == 0) {
    // Filled, not a ring: the part of the ellipse below the line makes an open, laughing mouth.
    r.fill(below(ellipse(cx, cy + s * 0.08f, s * 0.2f, s * 0.14f), cy + s * 0.1f),
           Colour{150, 40, 30, 255});
  } else if (mood == 1) {
    // The absolute value lets the mouth open twice in each cycle, from 0.05 s up to 0.11 s, and it
    // never closes fully.
    const float open = s * (0.05f + 0.06f * std::fabs(std::sin(phase * 2.f * kPi)));
    r.fill(ellipse(cx, cy + s * 0.17f, s * 0.09f, open), Colour{150, 40, 30, 255});
  } else {
    r.fill(above(ringOf(ellipse(cx, cy + s * 0.3f, s * 0.18f, s * 0.12f),
                        ellipse(cx, cy + s * 0.32f, s * 0.16f, s * 0.11f)),
                 cy + s * 0.26f),
           Colour{150, 40, 30, 255});  // a frown
  }
}

// A gold coin with its word (a loss's coin is grey), as round as its box lets it be.
void drawCoin(Raster& r, TextPainter& text, const std::string& stem, const std::string& caption) {
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  const float s = std::min(w, h);
  const bool lost = has(stem, "lose");
  const Colour face = lost ? Colour{175, 175, 180, 255} : kGold;
  const Colour rim = lost ? Colour{105, 105, 115, 255} : Colour{190, 120, 20, 255};
  // The rim is a full disc under the face; the difference of the two radii, 8% of the shorter
  // side, stays visible as the coin's edge.
  r.fill(ellipse(w / 2, h / 2, s * 0.48f, s * 0.48f), rim);
  r.fill(ellipse(w / 2, h / 2, s * 0.4f, s * 0.4f), face);
  // paint() passes the manifest's text and not captionOf(), so a coin without text stays plain.
  if (!caption.empty())
    text.draw(r, caption, w / 2 - s * 0.3f, h / 2 - s * 0.3f, s * 0.6f, s * 0.6f, kWhite,
              static_cast<int>(s * 0.45f), std::max(1, static_cast<int>(s / 40.f)), rim);
}

// A dark field, as the forms type in a light colour, with a lighter edge that stays within the
// 5 points a stretch keeps whole.
void drawField(Raster& r) {
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  r.fill(roundedRect(0, 0, w, h, 4.f), Colour{180, 130, 80, 255});
  // The inner field starts 2 in and has a radius of 3, so its corners end exactly 5 from the side.
  // A larger inset or radius would reach into the part that is stretched.
  r.fill(roundedRect(2, 2, w - 4, h - 4, 3.f), Colour{85, 52, 28, 255});
}

// The explosion's frames grow with their number and fade after the middle of the run, the word
// of the play across them.
void drawBurst(Raster& r, TextPainter& text, int frame, const std::string& caption) {
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  const float s = std::min(w, h);
  // Frame 1 has 51% of the full size and frame 9 has 99%; from frame 10 on the clamp holds it at
  // 100%.
  const float grow = std::clamp(0.45f + 0.06f * static_cast<float>(frame), 0.45f, 1.f);
  // Full strength up to frame 9, then 18 less for each frame: frame 15 has 147, and from frame 20
  // on it stays at 70. The clamp has to come before the cast, as a value outside 0 to 255 does not
  // fit the byte.
  const uint8_t alpha =
      static_cast<uint8_t>(std::clamp(255.f - 18.f * static_cast<float>(frame - 9), 70.f, 255.f));
  r.fill(star(w / 2, h / 2, s * 0.5f * grow, s * 0.3f * grow), Colour{240, 90, 20, alpha});
  r.fill(star(w / 2, h / 2, s * 0.36f * grow, s * 0.2f * grow), Colour{255, 210, 60, alpha});
  // The word keeps its size and full strength in all frames; only the two stars grow and fade.
  text.draw(r, caption, w * 0.1f, h * 0.3f, w * 0.8f, h * 0.4f, kWhite, static_cast<int>(s * 0.3f),
            std::max(1, static_cast<int>(s / 60.f)), Colour{150, 30, 10, 255});
}

// Two crossed gold bars with a dark edge: it reads on any button colour.
void drawTimesSign(Raster& r) {
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  const float s = std::min(w, h);
  // Builds both diagonals around the centre. `reach` is how far the bars extend along each axis,
  // and `half` is how much is cut off at the corners; a bar comes out about 1.41 times `half`
  // thick.
  const auto bars = [&](float half, float reach) {
    const float cx = w / 2;
    const float cy = h / 2;
    return either(polygon({{cx - reach, cy - reach + half},
                           {cx - reach + half, cy - reach},
                           {cx + reach, cy + reach - half},
                           {cx + reach - half, cy + reach}}),
                  polygon({{cx + reach - half, cy - reach},
                           {cx + reach, cy - reach + half},
                           {cx - reach + half, cy + reach},
                           {cx - reach, cy + reach - half}}));
  };
  // The dark pair is longer and thicker and has to come first: with s at 100 it is about 28 thick
  // and the gold one 17, so nearly 6 of dark edge shows along each side.
  r.fill(bars(s * 0.2f, s * 0.45f), kInk);
  r.fill(bars(s * 0.12f, s * 0.4f), kGold);
}

void drawShine(Raster& r) {
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  constexpr int kRays = 12;
  r.fill(ellipse(w / 2, h / 2, w / 2, h / 2), [=](float x, float y) {
    const float dx = x - w / 2;
    const float dy = y - h / 2;
    // atan2 gives -pi to pi, which becomes a turn from 0 to 1.
    const float turn = std::atan2(dy, dx) / (2.f * kPi) + 0.5f;
    // Strongest in the centre and gone at half the width, so the shine has no hard edge at the
    // sides.
    const float fade = 1.f - std::clamp(std::sqrt(dx * dx + dy * dy) / (w / 2), 0.f, 1.f);
    // The turn is cut into 24 equal sectors of 15 degrees, bright and faint by turns, which makes
    // the 12 rays. The faint ones keep an alpha of up to 40, so the glow has no holes.
    const bool ray = static_cast<int>(turn * kRays * 2.f) % 2 == 0;
    return Colour{255, 230, 120, static_cast<uint8_t>((ray ? 200.f : 40.f) * fade)};
  });
}

void drawCloud(Raster& r) {
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  // The puffs are joined into one shape before the fill because the colour is translucent: filled
  // one by one, they would blend twice where they overlap and show their outlines.
  const Shape puffs = either(either(ellipse(w * 0.3f, h * 0.6f, w * 0.22f, h * 0.3f),
                                    ellipse(w * 0.5f, h * 0.42f, w * 0.24f, h * 0.36f)),
                             either(ellipse(w * 0.7f, h * 0.6f, w * 0.22f, h * 0.3f),
                                    ellipse(w * 0.5f, h * 0.7f, w * 0.36f, h * 0.24f)));
  r.fill(puffs, vertical(Colour{235, 238, 245, 240}, Colour{150, 158, 175, 240}, h));
}

void drawRain(Raster& r) {
  const float w = static_cast<float>(r.width());
  const float h = static_cast<float>(r.height());
  // About eleven columns, at least 8 pixels apart so that the drops of a small picture do not run
  // together.
  const float gap = std::max(8.f, w / 11.f);
  for (float x = gap / 2; x < w; x += gap) {
    // The step of 0.4 of the height gives three drops per column, starting at 0, 40% and 80%.
    for (float y = 0; y < h; y += h / 2.5f) {
      // Shifts each column by an amount that depends on its x, up to a third of the height, so the
      // drops do not line up in rows. It needs no random numbers, so the picture is the same in
      // each build.
      const float top = y + std::fmod(x * 0.7f, h / 3.f);
      r.fill(
          polygon(
              {{x, top}, {x + 2.5f, top}, {x - 3.f, top + h * 0.25f}, {x - 5.5f, top + h * 0.25f}}),
          Colour{120, 170, 240, 220});
    }
  }
}

bool isGlyphRow(const std::string& text, int width) {
  // The empty test must come first, as the remainder would otherwise divide by zero. "0123456789"
  // fits a width of 160 but not one of 165.
  if (text.empty() || width % static_cast<int>(text.size()) != 0) return false;
  // Accepts printable ASCII without the space. Bytes of multi-byte UTF-8 characters fail whether
  // char is signed or not: they are negative in the one case and above 126 in the other.
  return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 127; });
}

}  // namespace

Look lookOf(const Asset& asset) {
  // Comes before the rules by name, so an image whose text and width pass the test is a glyph
  // sheet whatever it is called. Frames and other kinds are not tested.
  if (asset.kind == Kind::Image && isGlyphRow(asset.text, asset.width)) return Look::CharMap;
  const Look look = lookOf(asset.name, asset.width, asset.height);
  // A button without a text of its own becomes a Plate, which looks the same but stays blank; as a
  // Button it would carry its file name.
  return look == Look::Button && asset.text.empty() ? Look::Plate : look;
}

// The first rule that matches wins and many of them look for a word anywhere in the stem, so exact
// names and narrow patterns have to stay ahead of the broad ones. A new rule should be checked
// against the names that reach the later ones.
Look lookOf(const std::string& name, int width, int height) {
  const std::string stem = lower(stemOf(name));
  // Has to precede the panel rule, which would claim both names for their "_bk".
  if (stem == "card_bk" || stem == "card_bk_s") return Look::CardBlank;
  if (isNumbered(stem, "card_pic_", 1, 1, 4)) return Look::CardSuit;
  for (const char* colour : {"card_red_", "card_black_", "card_laizi_"}) {
    if (isNumbered(stem, colour, 2, 1, 13)) return Look::CardRank;
  }
  // The two jokers follow the ranks as numbers 53 and 54, each with a small "_s" form. Other
  // numbers after a plain "card_" do not match here.
  if (isNumbered(stem, "card_", 2, 53, 54) || isNumbered(stem, "card_", 2, 53, 54, "_s"))
    return Look::CardJoker;
  if (stem == "card_mask") return Look::CardMask;
  if (has(stem, "othercard") || has(stem, "cardback") || has(stem, "card_back") ||
      has(stem, "beimian"))
    return Look::CardBack;
  if (stem == "laizi") return Look::WildMark;
  // "btn_room_bk.png" is no button: the card a coin tip is laid on.
  if ((stem.rfind("btn_", 0) == 0 || stem.rfind("gameb_", 0) == 0) && !has(stem, "_bk"))
    return Look::Button;
  // Needs a digit right after the word: "loading1" is a spinner frame, while plain "loading" goes
  // on to the panel rule and is drawn as a trough.
  if (isNumbered(stem, "loading", 1, 1, 9)) return Look::Spinner;
  if (has(stem, "avatar") || has(stem, "head") || has(stem, "touxiang")) return Look::Avatar;
  if (isFigure(stem)) return Look::Figure;
  // "logout" contains "logo", hence the second test.
  if (has(stem, "logo") && !has(stem, "logout")) return Look::Logo;
  // Stands ahead of the panel rule, so a name such as "progress_bg" is a bar and not a panel.
  if (has(stem, "inner") || has(stem, "progress") || has(stem, "bar")) return Look::Bar;
  // Exact names, ahead of the panel rule because "game_top_bg" contains "bg".
  if (stem == "game_table_center" || stem == "game_table_bottom" || stem == "game_top_bg")
    return Look::TableFelt;
  const bool panel = has(stem, "_bk") || has(stem, "bg") || has(stem, "panel") ||
                     has(stem, "frame") || stem == "loading";
  // "tab_bk.png" spans the screen too, but as the panel rows and tabs are laid on.
  if (panel) {
    // Size parts the two: from 900 by 500 up a picture counts as a full background. Both sides
    // must reach their limit, so a 1000 by 300 strip stays a panel.
    return width >= 900 && height >= 500 && stem != "tab_bk" ? Look::Background : Look::Panel;
  }
  if (has(stem, "point") || has(stem, "dot")) return Look::Dot;
  if (stem == "xuanze") return Look::CheckMark;
  if (stem == "douzi" || has(stem, "coin")) return Look::Coin;
  if (isNumbered(stem, "cry", 1, 1, 9) || isNumbered(stem, "smile", 1, 1, 9)) return Look::Face;
  if (stem == "hilitecolor") return Look::Tint;
  if (stem == "chengyi") return Look::Sign;
  if (isNumbered(stem, "bomb", 2, 1, 99) || isNumbered(stem, "super", 2, 1, 99)) return Look::Burst;
  if (stem == "editbox_null") return Look::Field;
  if (has(stem, "shine") || has(stem, "guang")) return Look::Shine;
  if (has(stem, "cloud")) return Look::Cloud;
  if (has(stem, "rain")) return Look::Rain;
  // For names with "button" in them that do not start with "btn_" or "gameb_"; as a Plate they
  // show the manifest's text or nothing.
  if (has(stem, "button")) return Look::Plate;
  return Look::Box;
}

// The manifest's text, or else the file name without its ending and a leading "btn_": "btn_ok.png"
// gives "ok". Upper and lower case stay as written, unlike in the stems used for matching. Within
// paint() the fallback shows on a Logo alone, as Button and titled Panel imply a text.
std::string captionOf(const Asset& asset) {
  if (!asset.text.empty()) return asset.text;
  std::string stem = stemOf(asset.name);
  if (stem.rfind("btn_", 0) == 0) stem = stem.substr(4);
  return stem;
}

// Draws the asset at its manifest size. `phase` matters for emoticons only; the other looks that
// come in frames take their step from the number in the name.
Raster paint(const Asset& asset, TextPainter& text, float phase) {
  Raster r(asset.width, asset.height);
  const std::string stem = lower(stemOf(asset.name));
  const std::string caption = captionOf(asset);
  if (asset.kind == Kind::Gif) {
    // An emoticon: a face that bobs and blinks through the animation.
    const float w = static_cast<float>(r.width());
    const float h = static_cast<float>(r.height());
    // The number picks the mood by its remainder: 3 smiles, 4 opens its mouth, 5 frowns. It is
    // then written in the lower right corner, which tells faces of the same mood apart.
    drawFace(r, numberIn(stem) % 3, phase);
    const int number = numberIn(stem);
    if (number > 0)
      text.draw(r, std::to_string(number), w * 0.66f, h * 0.7f, w * 0.32f, h * 0.28f, kWhite,
                static_cast<int>(h * 0.25f), 1, kInk);
    return r;
  }
  switch (lookOf(asset)) {
    case Look::CardBlank:
      drawCardBlank(r);
      break;
    case Look::CardSuit:
      drawSuit(r, numberIn(stem));
      break;
    case Look::CardRank: {
      const bool wild = has(stem, "laizi");
      // The wild test comes first in the choice of colour, and any rank card that is neither wild
      // nor red is drawn black.
      drawRank(r, text, numberIn(stem),
               wild               ? kWild
               : has(stem, "red") ? kCardRed
                                  : kCardBlack,
               wild);
      break;
    }
    case Look::CardJoker:
      // 54 is the big joker and 53 the small one; the last argument concerns the size of the
      // picture, not the rank of the joker.
      drawJoker(r, text, has(stem, "54"), has(stem, "_s"));
      break;
    case Look::CardMask:
      drawMask(r);
      break;
    case Look::CardBack:
      drawCardBack(r);
      break;
    case Look::WildMark:
      drawWildMark(r, text);
      break;
    case Look::Button:
      drawButton(r, text, stem, caption);
      break;
    case Look::Spinner:
      drawSpinner(r, numberIn(stem));
      break;
    case Look::Avatar:
      drawAvatar(r, stem);
      break;
    case Look::Figure:
      drawFigure(r, stem);
      break;
    case Look::Logo:
      drawLogo(r, text, caption);
      break;
    case Look::Background:
      drawBackground(r, stem);
      break;
    case Look::Panel:
      if (stem == "loading") {
        drawTrough(r);
      } else {
        drawPanel(r, text, caption, !asset.text.empty());
      }
      break;
    case Look::Bar:
      drawBar(r, stem);
      break;
    case Look::Dot: {
      // A radius of 30% of the shorter side leaves a clear margin round the dot.
      const float s = static_cast<float>(std::min(r.width(), r.height()));
      r.fill(ellipse(r.width() / 2.f, r.height() / 2.f, s * 0.3f, s * 0.3f),
             Colour{255, 235, 170, 255});
      break;
    }
    case Look::CheckMark:
      drawCheckMark(r);
      break;
    case Look::Coin:
      drawCoin(r, text, stem, asset.text);
      break;
    case Look::Face:
      // The coin tip's faces: crying frames frown, smiling ones smile, each a step further on.
      drawFace(r, has(stem, "cry") ? 2 : 0, static_cast<float>(numberIn(stem)) * 0.15f);
      break;
    case Look::Tint:
      r.fill(everywhere(), Colour{190, 120, 60, 255});
      break;
    case Look::Field:
      drawField(r);
      break;
    case Look::Sign:
      drawTimesSign(r);
      break;
    case Look::Burst:
      drawBurst(r, text, numberIn(stem), asset.text);
      break;
    case Look::Shine:
      drawShine(r);
      break;
    case Look::Cloud:
      drawCloud(r);
      break;
    case Look::Rain:
      drawRain(r);
      break;
    case Look::TableFelt:
      drawTableFelt(r, stem);
      break;
    case Look::CharMap:
      drawCharMap(r, text, stem, asset.text);
      break;
    case Look::Plate:
      // Shares drawButton() with the real buttons but hands over the manifest's text, which may be
      // empty, in place of `caption`.
      drawButton(r, text, stem, asset.text);
      break;
    case Look::Box:
      drawBox(r, text, stem, asset.text);
      break;
  }
  return r;
}

}  // namespace artgen
