// An opponent's avatar item in the table layer's avatar menu: a plain menu item that owns the
// record of the player it shows. The record is its user data for as long as the item lives and
// is freed with it. Engine thread only.
#pragma once

#include <memory>

#include "core/DataRecords.h"
#include "engine/menu/MenuItem.h"

class AvatarItem : public engine::MenuItem {
 public:
  /// An item owning `info` (which may be null), calling `callback` with itself when tapped.
  static AvatarItem* create(std::unique_ptr<SPlayerinfo> info, const Callback& callback);

  /// The record the item carries, or null.
  [[nodiscard]] const SPlayerinfo* getPlayerinfo() const { return m_pInfo.get(); }

 protected:
  AvatarItem() = default;
  ~AvatarItem() override;

 private:
  std::unique_ptr<SPlayerinfo> m_pInfo;
};
