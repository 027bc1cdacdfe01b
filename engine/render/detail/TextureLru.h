// Internal to engine/render: SDL textures kept by key while they are drawn. The least recently
// drawn go first when the total is over a byte budget (never one drawn this frame), and any not
// drawn for kIdleFrames frames go anyway.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/render/detail/Canvas.h"

namespace engine::render::detail {

template <typename Key>
class TextureLru {
 public:
  static constexpr uint64_t kIdleFrames = 600;

  explicit TextureLru(std::size_t budgetBytes) : budget_(budgetBytes) {}
  ~TextureLru() {
    for (auto& [key, entry] : entries_) destroy(entry);
  }
  TextureLru(const TextureLru&) = delete;
  TextureLru& operator=(const TextureLru&) = delete;

  /// The texture under `key`, marked as drawn this frame; null when absent. A key inserted with
  /// an empty reference (a failure remembered) gives a non-null pointer to that empty reference.
  const TextureRef* find(const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    it->second.lastFrame = frame_;
    return &it->second.ref;
  }
  /// Keeps `ref` (owned from now on) under `key`, then trims to the budget.
  void insert(const Key& key, const TextureRef& ref) {
    Entry entry{ref, 0, frame_};
    if (ref.texture != nullptr)
      entry.bytes = static_cast<std::size_t>(ref.width) * static_cast<std::size_t>(ref.height) * 4;
    bytes_ += entry.bytes;
    entries_[key] = entry;
    if (bytes_ > budget_) trim();
  }
  void nextFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (it->second.lastFrame + kIdleFrames < frame_) {
        destroy(it->second);
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
  }
  [[nodiscard]] std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    TextureRef ref;
    std::size_t bytes = 0;
    uint64_t lastFrame = 0;
  };
  void destroy(Entry& entry) {
    if (entry.ref.texture != nullptr) SDL_DestroyTexture(entry.ref.texture);
    bytes_ -= entry.bytes;
  }
  void trim() {
    while (bytes_ > budget_) {
      auto oldest = entries_.end();
      for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->second.lastFrame < frame_ && it->second.bytes > 0 &&
            (oldest == entries_.end() || it->second.lastFrame < oldest->second.lastFrame)) {
          oldest = it;
        }
      }
      if (oldest == entries_.end()) return;
      destroy(oldest->second);
      entries_.erase(oldest);
    }
  }

  std::size_t budget_ = 0;
  std::size_t bytes_ = 0;
  uint64_t frame_ = 0;
  std::unordered_map<Key, Entry> entries_;
};

}  // namespace engine::render::detail
