// Resets every singleton of the engine. Each area adds its own reset call here; the Director goes
// first so that scenes release what they hold while the other singletons still exist, and the
// autorelease pool is drained last.
#include "engine/testing/ResetAll.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/device/Device.h"
#include "engine/events/NotificationCenter.h"
#include "engine/label/BMFontConfiguration.h"
#include "engine/label/FontMetrics.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/sprites/Animation.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/textures/Image.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace engine::testing {

void resetAllSingletons() {
  Director::reset();
  AutoreleasePool::getInstance().clear();
  NotificationCenter::reset();
  GLView::resetGLContextAttrs();

  // Caches, stores, audio and device recorders (textures, sprite frames, fonts, files, user
  // defaults, audio players, device) reset here.
  AnimationCache::reset();    // before the frames its animations hold
  SpriteFrameCache::reset();  // before the textures its frames hold
  TextureCache::reset();
  BMFontConfiguration::purgeCache();
  resetFontMetrics();
  Image::resetSettings();
  Texture2D::resetSettings();
  UserDefault::reset();
  FileUtils::reset();
  setAudioOutput(nullptr);  // a test that installed an output leaves none behind
  SimpleAudioEngine::reset();
  AudioEngine::reset();
  Device::reset();
  MenuItemFont::resetDefaults();

  AutoreleasePool::getInstance().clear();
}

}  // namespace engine::testing
