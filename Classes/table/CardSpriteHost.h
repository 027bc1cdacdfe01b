// What an own card asks of the table layer that holds its row (the layer is the card's
// grandparent, above the card node). The table layer implements it, so the card needs no
// include of the layer. Engine thread only.
#pragma once

class CardSpriteHost {
 public:
  virtual ~CardSpriteHost() = default;
  /// Whether hand slot `slot` (0..19) holds a card; false for any other slot.
  [[nodiscard]] virtual bool existCard(int slot) const = 0;
  /// Removes the "invalid play" picture when it is shown; nothing otherwise.
  virtual void deleteNorules() = 0;
};
