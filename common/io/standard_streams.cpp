#include "common/io/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "common/io/end.h"
#include "common/io/errors.h"
#include "common/io/unit.h"

namespace io {
namespace {

constexpr char kPlaceholder[] = "/dev/null";

// Read by the interrupt handler (standard error), hence a signal-safe type.
std::array<volatile std::sig_atomic_t, 3> g_found_closed{};

bool is_closed(int fd) { return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

// The unit that names standard stream fd.
int unit_of(int fd) {
  switch (fd) {
    case STDIN_FILENO: return 5;
    case STDOUT_FILENO: return 6;
    default: return 0;
  }
}

// Opens the placeholder on descriptor fd, the lowest free one while the streams are
// taken in order. Not passed on to commands the program runs: they see the stream
// closed, as the program was given it.
bool open_placeholder(int fd) {
  const int held = ::open(kPlaceholder, O_RDWR | O_CLOEXEC);
  if (held < 0) return false;
  if (held == fd) return true;
  const bool moved = ::dup3(held, fd, O_CLOEXEC) == fd;
  ::close(held);
  return moved;
}

}  // namespace

void hold_standard_streams() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (!is_closed(fd)) continue;
    g_found_closed[static_cast<std::size_t>(fd)] = 1;
    Unit& console = unit_for(unit_of(fd));
    console.treat_as_closed();
    if (!open_placeholder(fd)) error_report(kErrOpenFailure, console.report_number(), kPlaceholder);
  }
}

int standard_descriptor(int fd) {
  if (fd < 0 || fd > 2) return fd;
  return g_found_closed[static_cast<std::size_t>(fd)] != 0 ? -1 : fd;
}

}  // namespace io
