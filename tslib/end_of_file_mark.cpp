// Finding the end-of-file mark in a text file.
#include "tslib/end_of_file_mark.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "common/edit/fixed.h"
#include "common/edit/layout.h"

namespace tslib {
namespace {

constexpr char kCtrlZ = 26;

// The beginning of the line being read: its first two characters and its length, counted
// up to 3 (a longer line is no mark whatever it holds).
struct LineStart {
  std::array<char, 2> chars{};
  int length = 0;

  void add(char c) {
    if (length < 2) chars[static_cast<std::size_t>(length)] = c;
    if (length < 3) ++length;
  }
  // Ended by LF, whose CR before it is no part of the line; the last line of a file
  // without LF keeps its CR.
  bool mark(bool ended_by_lf) const {
    if (length == 1) return chars[0] == kCtrlZ;
    return ended_by_lf && length == 2 && chars[0] == kCtrlZ && chars[1] == '\r';
  }
};

// The descriptor closed at the end of the scope.
struct ReadOnlyFile {
  int fd;
  ~ReadOnlyFile() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::optional<std::int64_t> end_of_file_mark_line(std::string_view file) {
  // Without blocking: a FIFO without a writer must not hold the run.
  const ReadOnlyFile f{::open(std::string(file).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  struct stat st {};
  if (f.fd < 0 || ::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::array<char, 64 * 1024> buffer;
  std::int64_t line = 1;
  LineStart start;
  for (;;) {
    const ssize_t n = ::read(f.fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    for (const char c : std::string_view(buffer.data(), static_cast<std::size_t>(n))) {
      if (c != '\n') {
        start.add(c);
        continue;
      }
      if (start.mark(true)) return line;
      ++line;
      start = LineStart{};
    }
  }
  if (start.mark(false)) return line;
  return std::nullopt;
}

bool appendable_database(std::string_view database) {
  const std::optional<std::int64_t> mark = end_of_file_mark_line(database);
  if (!mark) return true;
  std::string line = " FATAL ERROR: ";
  line.append(database).append(" holds an end-of-file mark (Ctrl-Z) on line ");
  line.append(std::to_string(*mark)).append(": no line after it is ever read; remove that line");
  constexpr io::Item kLine[] = {io::lay::A()};
  io::FixedWriter(6, kLine) << line;
  return false;
}

}  // namespace tslib
