#pragma once
// Test helper: a file's exclusive advisory lock (flock) held by the test, as another
// run appending to the windows database holds it, and a wait until a process waits
// for it.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/child.h"
#include "support/run_program.h"

namespace mttest {

class HeldLock {
 public:
  // Not passed on to the programs a test starts: they lock the file on their own.
  explicit HeldLock(const std::filesystem::path& file)
      : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) throw std::runtime_error("lock " + file.string());
  }
  ~HeldLock() {
    release();
    ::close(fd_);
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

  // Lets the lock go, also for a forked child that shares the open file.
  void release() {
    if (locked_) ::flock(fd_, LOCK_UN);
    locked_ = false;
  }

 private:
  int fd_;
  bool locked_ = true;
};

// Whether /proc/locks shows a process waiting for a flock on the file of inode `ino`
// (a line such as "1: -> FLOCK  ADVISORY  WRITE 4711 fe:00:10953698 0 EOF").
inline bool waits_for_flock(ino_t ino) {
  std::ifstream locks("/proc/locks");
  const std::string inode = ":" + std::to_string(ino) + " ";
  for (std::string line; std::getline(locks, line);) {
    if (line.find(" -> FLOCK ") != std::string::npos && line.find(inode) != std::string::npos)
      return true;
  }
  return false;
}

// Waits until a process waits for the lock of `file` (true), or until the file no
// longer holds `bytes`, written to by a process that did not wait, or no process came
// within kHangSeconds (false).
inline bool someone_waits_for_lock(const std::filesystem::path& file, const std::string& bytes) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return false;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(kHangSeconds);
  while (std::chrono::steady_clock::now() < give_up) {
    if (waits_for_flock(st.st_ino)) return true;
    if (read_file(file) != bytes) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace mttest
