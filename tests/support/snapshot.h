#pragma once
// Test helper: every entry below a directory, to show that a run changed no byte of
// what it must leave alone.
#include <filesystem>
#include <map>
#include <string>

#include "support/run_program.h"

namespace mttest {

// Every entry under root: a symbolic link by its target, a file by its bytes (read
// through links), so that any change to a file, link or directory entry shows.
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    const std::string name = e.path().lexically_relative(root).string();
    if (e.is_symlink()) entries[name + " ->"] = fs::read_symlink(e.path()).string();
    if (e.is_regular_file()) entries[name] = read_file(e.path());
  }
  return entries;
}

}  // namespace mttest
