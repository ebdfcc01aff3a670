// Whole appends: the records of one append reach the file with one write under the
// file's lock, or the file stays byte for byte as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/io/end.h"
#include "common/io/unit.h"
#include "common/io/units.h"
#include "support/child.h"
#include "support/file_lock.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

constexpr int kUnit = 8;
constexpr std::uint64_t kDisk = 4096;  // bytes a file may hold (the small disk)

void say(int unit, std::string_view text) { io::unit_for(unit).write_text(text, true); }

void open_for_appending(const fs::path& file) {
  io::open(kUnit, file.string(),
           io::OpenSpec{.status = io::OpenStatus::unknown, .form = io::Form::text, .append = true},
           io::Takes::neither);
}

std::string line_of(std::size_t length, char c) { return std::string(length, c) + "\r\n"; }

TEST(AppendWhole, AnAppendThatDoesNotFitLeavesTheFileAsItWas) {
  struct Case {
    const char* what;
    std::string before;  // the file's bytes before the append
  };
  const std::vector<Case> cases = {
      {"room for part of the entry", line_of(kDisk - 12, 'a')},
      {"no room at all", line_of(kDisk - 2, 'b')},
      {"a last line without line end", std::string(kDisk - 20, 'c')},
  };
  mttest::TempDir dir;
  const fs::path file = dir / "windows.abx";
  for (const Case& c : cases) {
    mttest::write_file(file, c.before);
    const mttest::ChildResult r = mttest::run_child([&] {
      mttest::limit_file_size(kDisk);
      open_for_appending(file);
      const io::Result result = io::append_whole(
          kUnit,
          [](int unit) {
            say(unit, "first line of the entry");
            say(unit, "second line");
          },
          io::Takes::errors);
      io::close(kUnit);
      io::end_program(result.code == 38 ? io::Outcome::success : io::Outcome::failure);
    });
    EXPECT_EQ(r.status, 0) << c.what << ": the append was not refused with error 38";
    EXPECT_EQ(mttest::read_file(file), c.before) << c.what;
  }
  // With room, the same entry goes in whole, the open last line ended first.
  mttest::write_file(file, "old");
  const mttest::ChildResult r = mttest::run_child([&] {
    open_for_appending(file);
    io::append_whole(
        kUnit, [&](int unit) { say(unit, "first line of the entry"); }, io::Takes::neither);
  });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(mttest::read_file(file), "old\r\nfirst line of the entry\r\n");
}

TEST(AppendWhole, AFailureNotTakenBackIsTheErrorReport) {
  mttest::TempDir dir;
  const fs::path file = dir / "windows.abx";
  const std::string before = line_of(kDisk - 30, 'x');
  mttest::write_file(file, before);
  const mttest::ChildResult r = mttest::run_child([&] {
    io::set_program_name("tester");
    mttest::limit_file_size(kDisk);
    open_for_appending(file);
    io::append_whole(
        kUnit, [](int unit) { say(unit, std::string(60, 'w')); }, io::Takes::neither);
    io::end_program(io::Outcome::success);
  });
  EXPECT_EQ(r.status, 38);
  EXPECT_EQ(r.err,
            "tester: severe (38): error during write, unit 8, file " + file.string() + "\r\n");
  EXPECT_EQ(mttest::read_file(file), before);
}

// Held records are not written out when the buffer fills: an entry larger than the
// unit's buffer still goes in with one write, or not at all.
TEST(AppendWhole, AnEntryLargerThanTheBufferIsStillOneWrite) {
  mttest::TempDir dir;
  const fs::path file = dir / "big.txt";
  const std::string record(1000, 'r');
  constexpr int kRecords = 200;  // some 200 kB, several buffers
  for (const bool fits : {false, true}) {
    mttest::write_file(file, "kept\r\n");
    const mttest::ChildResult r = mttest::run_child([&] {
      if (!fits) mttest::limit_file_size(150 * 1000);
      open_for_appending(file);
      const io::Result result = io::append_whole(
          kUnit,
          [&](int unit) {
            for (int i = 0; i < kRecords; ++i) say(unit, record);
          },
          io::Takes::errors);
      io::end_program(result.ok() ? io::Outcome::success : io::Outcome::failure);
    });
    EXPECT_EQ(r.status, fits ? 0 : 1) << r.err;
    EXPECT_EQ(fs::file_size(file), fits ? 6 + kRecords * (record.size() + 2) : 6u);
  }
}

TEST(AppendWhole, AProgramEndWhileTheEntryIsWrittenDropsIt) {
  mttest::TempDir dir;
  const fs::path file = dir / "windows.abx";
  mttest::write_file(file, "kept\r\n");
  const mttest::ChildResult r = mttest::run_child([&] {
    open_for_appending(file);
    io::append_whole(
        kUnit,
        [](int unit) {
          say(unit, "the first line of an entry");
          io::error_report(24, -4, "stdin");
        },
        io::Takes::neither);
  });
  EXPECT_EQ(r.status, 24);
  EXPECT_EQ(mttest::read_file(file), "kept\r\n");
}

// Another run holds the file's lock: the append waits for it, then looks at the file
// as it is when it gets the lock. A line that the other run left without its line end
// is ended first, so that the two lines are never glued together.
TEST(AppendWhole, AnAppendWaitsForTheLockAndEndsTheLastLineFoundUnderIt) {
  mttest::TempDir dir;
  const fs::path file = dir / "windows.abx";
  mttest::write_file(file, "old\r\n");
  mttest::HeldLock lock(file);
  mttest::Child child([&] {
    open_for_appending(file);
    io::append_whole(
        kUnit, [](int unit) { say(unit, "new line"); }, io::Takes::neither);
    io::close(kUnit);
  });
  ASSERT_TRUE(mttest::someone_waits_for_lock(file, "old\r\n"))
      << "appended without waiting: " << mttest::read_file(file);
  {
    std::ofstream other_run(file, std::ios::binary | std::ios::app);
    other_run << "partial";
  }
  lock.release();
  const mttest::ChildResult r = child.finish();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(mttest::read_file(file), "old\r\npartial\r\nnew line\r\n");
}

// A file that is no regular file (a FIFO, /dev/null) takes the bytes as they are: no
// lock is waited for and no line end is added.
TEST(AppendWhole, AFileThatIsNoRegularFileIsWrittenWithoutTheLock) {
  mttest::TempDir dir;
  const fs::path fifo = dir / "windows.abx";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  {
    mttest::HeldLock lock(fifo);
    const mttest::ChildResult r = mttest::run_child([&] {
      open_for_appending(fifo);
      io::append_whole(
          kUnit, [](int unit) { say(unit, "the line"); }, io::Takes::neither);
      io::close(kUnit);
    });
    EXPECT_EQ(r.status, 0) << r.err;
  }
  std::string got(64, '\0');
  const ssize_t n = ::read(reader, got.data(), got.size());
  ::close(reader);
  EXPECT_EQ(got.substr(0, n > 0 ? static_cast<std::size_t>(n) : 0), "the line\r\n");
}

}  // namespace
