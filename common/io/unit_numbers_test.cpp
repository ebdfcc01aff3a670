// Unit numbers at, across and far beyond the end of the table of small numbers, and
// below zero: every number names a connection of its own, which opens, positions,
// closes and ends with the program like any other.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

#include "common/io/end.h"
#include "common/io/unit.h"
#include "common/io/units.h"
#include "support/child.h"
#include "support/run_program.h"
#include "support/working_directory.h"

namespace {

namespace fs = std::filesystem;

// Small numbers and their neighbours a table's size (1024) or a power of two away.
constexpr int kNumbers[] = {1, 2, 1023, 1024, 1025, 2048, 65537, std::numeric_limits<int>::max(),
                            -3};

io::OpenSpec text_file(bool output = false) {
  return io::OpenSpec{.status = io::OpenStatus::unknown, .form = io::Form::text, .output = output};
}

std::string line_of(int unit) { return "unit " + std::to_string(unit); }

std::string file_of(const mttest::TempDir& dir, int unit) {
  return (dir / ("u" + std::to_string(unit) + ".txt")).string();
}

void open_all(const mttest::TempDir& dir, bool output = false) {
  for (int n : kNumbers) {
    ASSERT_EQ(io::open(n, file_of(dir, n), text_file(output), io::Takes::errors), io::kDone) << n;
    ASSERT_TRUE(io::is_open(n)) << n;  // else the transfer below would end the test program
    io::unit_for(n).write_text(line_of(n), true);
  }
}

std::string read_line(int unit) {
  std::string_view line;
  return io::unit_for(unit).read_line(line) == io::kDone ? std::string(line) : "<no line>";
}

TEST(UnitNumbers, EveryNumberKeepsItsOwnFile) {
  mttest::TempDir dir;
  open_all(dir);
  if (HasFatalFailure()) return;
  for (int n : kNumbers) {
    EXPECT_EQ(io::unit_for(n).path(), file_of(dir, n));
    io::rewind(n);
    EXPECT_EQ(read_line(n), line_of(n));
    io::backspace(n);
    EXPECT_EQ(read_line(n), line_of(n)) << "stepped back on unit " << n;
  }
  for (int n : kNumbers) {
    io::close(n);
    EXPECT_FALSE(io::is_open(n)) << n;
    EXPECT_EQ(mttest::read_file(file_of(dir, n)), line_of(n) + "\r\n");
  }
}

TEST(UnitNumbers, TheProgramEndWritesOutOrCutsEveryUnit) {
  struct Ending {
    const char* what;
    void (*end)();
    bool cut;  // the outputs are cut back to nothing
  };
  const Ending endings[] = {
      {"success", [] { io::end_program(io::Outcome::success); }, false},
      {"error report", [] { io::error_report(24, -4, "stdin"); }, true},
  };
  for (const Ending& e : endings) {
    mttest::TempDir dir;
    const mttest::ChildResult r = mttest::run_child([&] {
      open_all(dir, true);
      e.end();
    });
    EXPECT_EQ(r.status, e.cut ? 24 : 0) << e.what;
    for (int n : kNumbers) {
      EXPECT_EQ(mttest::read_file(file_of(dir, n)), e.cut ? "" : line_of(n) + "\r\n")
          << e.what << ", unit " << n;
    }
  }
}

TEST(UnitNumbers, ANumberNeverOpenedOrClosedAgainEndsTheProgram) {
  for (int n : kNumbers) {
    for (bool opened_before : {false, true}) {
      mttest::TempDir dir;
      const mttest::ChildResult r = mttest::run_child([&] {
        mttest::WorkingDirectory in(dir.path());
        io::set_program_name("tester");
        if (opened_before) {
          io::open(n, "closed.txt", text_file(), io::Takes::neither);
          io::close(n);
        }
        io::unit_for(n).write_text("lost", true);
      });
      EXPECT_EQ(r.status, 1) << n;
      EXPECT_EQ(r.err, "tester: program error: unit " + std::to_string(n) +
                           " is used for a transfer but was never opened\r\n");
      // No file made for the number, and the file closed on it stays as it was.
      int files = 0;
      for (const auto& entry : fs::directory_iterator(dir.path())) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "closed.txt") << n;
        EXPECT_EQ(fs::file_size(entry.path()), 0u) << n;
      }
      EXPECT_EQ(files, opened_before ? 1 : 0) << n;
    }
  }
}

}  // namespace
