#pragma once
// Everything below a directory, for tests that a run changed nothing there.
#include <filesystem>
#include <map>
#include <string>

#include "support/run_program.h"

namespace mttest {

// Every entry under root: a symbolic link by its target, a file by its bytes (read
// through links), so that any change to a file, link or directory entry shows.
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& root) {
  std::map<std::string, std::string> entries;
  for (const std::filesystem::directory_entry& e :
       std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = e.path().lexically_relative(root).string();
    if (e.is_symlink()) entries[name + " ->"] = std::filesystem::read_symlink(e.path()).string();
    if (e.is_regular_file()) entries[name] = read_file(e.path());
  }
  return entries;
}

}  // namespace mttest
