#pragma once
// Test support: whole files read and written as bytes, and the names in a folder.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace pricora::test_support {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& data) {
  std::ofstream(path, std::ios::binary) << data;
}

// The names of the entries of `folder` (none when it does not exist).
inline std::set<std::string> FileNames(const std::filesystem::path& folder) {
  std::set<std::string> names;
  if (!std::filesystem::exists(folder)) return names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.insert(e.path().filename().string());
  }
  return names;
}

}  // namespace pricora::test_support
