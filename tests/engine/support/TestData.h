// The engine tests' fixture files (tests/engine/data): where they are and how to read them.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace engine::testing {

/// The absolute path of a file in tests/engine/data.
inline std::string testDataPath(const std::string& name) {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / name).string();
}

/// The bytes of a file in tests/engine/data ("" when it is missing).
inline std::string readTestData(const std::string& name) {
  std::ifstream in(testDataPath(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace engine::testing
