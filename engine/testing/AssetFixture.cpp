// The file, audio and device parts of the engine test fixture: per-test temporary folders for
// the writable path and the resource root, and accessors for what the recorders saw.
#include <filesystem>
#include <fstream>
#include <cstdlib>  // mkdtemp

#include "engine/storage/FileUtils.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace fs = std::filesystem;

void EngineTest::setUpAssets() {
  // mkdtemp gives a folder no parallel test shares.
  std::string pattern = (fs::temp_directory_path() / "engine-test-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "cannot create a temporary folder";
  assets_.temporaryFolder = pattern;
  fs::create_directories(pattern + "/writable");
  fs::create_directories(pattern + "/resources");
  FileUtils* files = FileUtils::getInstance();
  files->setWritablePath(pattern + "/writable");
  files->setResourceRoots({pattern + "/resources"});
  files->setSearchPaths({});
  assets_.writablePath = files->getWritablePath();
  assets_.resourceRoot = files->getResourceRoots().front();
}

void EngineTest::tearDownAssets() {
  if (assets_.temporaryFolder.empty()) return;
  std::error_code ec;
  fs::remove_all(assets_.temporaryFolder, ec);
  assets_ = AssetFolders{};
}

std::string EngineTest::writeResource(const std::string& relativePath, const std::string& bytes) {
  fs::path path = fs::path(assets_.resourceRoot) / relativePath;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  EXPECT_TRUE(out.good()) << "cannot write " << path;
  return path.string();
}

const std::vector<SimpleAudioEngine::EffectPlay>& EngineTest::playedEffects() const {
  return SimpleAudioEngine::getInstance()->getEffectHistory();
}

const std::vector<std::string>& EngineTest::playedMusic() const {
  return SimpleAudioEngine::getInstance()->getMusicHistory();
}

const std::vector<AudioEngine::Play>& EngineTest::audioPlays() const {
  return AudioEngine::getHistory();
}

const Device::Record& EngineTest::deviceRecord() const {
  return Device::getRecord();
}

}  // namespace engine::testing
