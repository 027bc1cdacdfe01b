// The sprite-frame cache: frames by name, loaded from atlas property lists (the "frames" and
// "metadata" dictionaries of formats 0 to 3). Engine thread only.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {

class PlistValue;
class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
 public:
  static SpriteFrameCache* getInstance();
  /// Releases every frame and forgets which atlases were loaded.
  static void reset();

  /// Loads an atlas: its frames join the cache under their names (a name already cached is
  /// replaced). The texture is metadata's "textureFileName" beside the atlas, or the atlas name
  /// with ".png". Loading an atlas that is already loaded does nothing and returns true.
  /// False with a log line, and nothing added, when the atlas or its texture is missing or the
  /// atlas is damaged (unknown format, a frame entry that does not read).
  bool addSpriteFramesWithFile(const std::string& plist);
  /// As above with the texture file given.
  bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
  /// As above with the texture given.
  bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
  [[nodiscard]] bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

  /// Caches one frame (retained) under a name; null frames and empty names are ignored.
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
  /// The frame with this name; null with a log line naming it when absent.
  [[nodiscard]] SpriteFrame* getSpriteFrameByName(const std::string& name) const;
  /// The frame with this name, or null (silent) when absent.
  [[nodiscard]] SpriteFrame* findSpriteFrame(const std::string& name) const;

  void removeSpriteFrameByName(const std::string& name);
  /// Removes the frames an atlas added (and lets it be loaded again).
  void removeSpriteFramesFromFile(const std::string& plist);
  /// Removes every frame that nothing else holds (reference count 1).
  void removeUnusedSpriteFrames();
  /// Removes every frame.
  void removeSpriteFrames();

  [[nodiscard]] std::size_t getSpriteFrameCount() const { return state_.frames.size(); }

 private:
  struct State {
    std::map<std::string, RefPtr<SpriteFrame>> frames;              // by frame name
    std::map<std::string, std::vector<std::string>> namesByAtlas;  // resolved atlas -> names
  };

  SpriteFrameCache();
  ~SpriteFrameCache();
  bool load(const std::string& plist, const std::string* textureFile, Texture2D* texture);
  void removeFrame(std::map<std::string, RefPtr<SpriteFrame>>::iterator it);

  State state_;
};

}  // namespace engine
