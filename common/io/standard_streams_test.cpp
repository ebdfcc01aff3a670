// A program started with a standard stream closed: no file opened later takes the
// closed descriptor, and the console unit of that stream fails as a closed one does.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/edit/free.h"
#include "common/io/end.h"
#include "common/io/unit.h"
#include "common/io/units.h"
#include "support/child.h"
#include "support/run_program.h"

namespace {

constexpr int kUnit = 9;

void start_as_tester() {
  char arg0[] = "/usr/local/bin/tester";
  char* argv[] = {arg0, nullptr};
  io::start_program(1, argv);
}

// The closed stream is used after a file was opened for appending: its reads and
// writes fail as on the closed descriptor, and the file keeps its bytes.
TEST(StandardStreams, AClosedStreamIsNeverTakenByAFile) {
  struct Case {
    int closed;
    int status;
    std::string err;
  };
  const std::vector<Case> cases = {
      {STDIN_FILENO, 39, "tester: severe (39): error during read, unit -4, file stdin\r\n"},
      {STDOUT_FILENO, 38, "tester: severe (38): error during write, unit -1, file stdout\r\n"},
      {STDERR_FILENO, 1, ""},  // the message is lost, as on a closed descriptor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closed);
    mttest::TempDir dir;
    const auto file = dir / "kept.txt";
    mttest::write_file(file, "12\r\n");
    const mttest::ChildResult r = mttest::run_child([&] {
      ::close(c.closed);
      start_as_tester();
      io::open(kUnit, file.string(),
               {.status = io::OpenStatus::old_file, .form = io::Form::text, .append = true},
               io::Takes::neither);
      switch (c.closed) {
        case STDIN_FILENO: {
          std::int32_t value = 0;
          io::FreeReader(5, io::Takes::neither) >> value;
          break;
        }
        case STDOUT_FILENO:
          io::unit_for(6).write_text("a console line", true);
          io::write_out(6);
          break;
        default: io::end_program(io::Outcome::failure, "a message on standard error");
      }
      io::end_program(io::Outcome::success);
    });
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(mttest::read_file(file), "12\r\n");
  }
}

TEST(StandardStreams, APlaceholderThatCannotBeOpenedEndsTheRunWith30) {
  const mttest::ChildResult r = mttest::run_child([] {
    ::close(STDIN_FILENO);
    const rlimit no_descriptors{0, 0};
    if (::setrlimit(RLIMIT_NOFILE, &no_descriptors) != 0) ::_exit(126);
    // The end exits at once: what runs at a normal exit (the sanitizers' checks) may
    // want a descriptor of its own.
    io::set_end_interceptor([](int status) { ::_exit(status); });
    start_as_tester();
    io::end_program(io::Outcome::success);
  });
  EXPECT_EQ(r.status, 30);
  EXPECT_EQ(r.err, "tester: severe (30): open failure, unit -4, file /dev/null\r\n");
}

}  // namespace
