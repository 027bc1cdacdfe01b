// The texture cache: one texture per resolved image path, shared by every sprite that shows it.
// Engine thread only.
#pragma once

#include <map>
#include <string>

#include "engine/base/RefPtr.h"

namespace engine {

class Image;
class Texture2D;

class TextureCache {
 public:
  static TextureCache* getInstance();
  /// Releases every cached texture (sprites that still hold one keep it alive).
  static void reset();

  /// The texture of an image file: the same pointer on every call for the same resolved path.
  /// Null with a log line when the file is missing, refused or does not decode.
  /// The cache owns the texture; retain it to keep it past removeUnusedTextures.
  Texture2D* addImage(const std::string& path);
  /// A texture from an already decoded image under `key` (used as given); an existing key returns
  /// the cached texture. Null with a log line for an empty image or key.
  Texture2D* addImage(const Image* image, const std::string& key);
  /// The cached texture for a key or a name that resolves to a cached path; null (silent) when
  /// none.
  [[nodiscard]] Texture2D* getTextureForKey(const std::string& key) const;

  /// Drops the cache's reference to this texture.
  void removeTexture(Texture2D* texture);
  void removeTextureForKey(const std::string& key);
  /// Drops every texture that nothing else holds (reference count 1).
  void removeUnusedTextures();
  void removeAllTextures();

  [[nodiscard]] std::size_t getTextureCount() const { return state_.textures.size(); }
  /// One line per texture ("<key>" rc=<references> <w> x <h> => <KB> KB) in key order, then a
  /// total line.
  [[nodiscard]] std::string getCachedTextureInfo() const;

 private:
  struct State {
    std::map<std::string, RefPtr<Texture2D>> textures;  // by resolved path or given key
  };

  TextureCache();
  ~TextureCache();

  State state_;
};

}  // namespace engine
