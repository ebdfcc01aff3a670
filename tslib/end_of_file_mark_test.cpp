// The end-of-file mark of a windows database: a line that is only Ctrl-Z, found wherever
// it stands; files that are not regular files are not read.
#include "tslib/end_of_file_mark.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/edit/free.h"
#include "support/child.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

const std::string kLine = "kvt101a1 007 5 2004-07-20 13:00:00-2004-07-20 14:00:00 12.000000\r\n";

TEST(EndOfFileMark, FoundOnTheLineThatIsOnlyCtrlZ) {
  struct Case {
    std::string bytes;
    std::optional<std::int64_t> line;
  };
  // A line of 65534 characters: the mark after it starts at the last byte of a 64 KiB
  // block, and its line end lies in the next.
  const std::string long_line(65534, 'x');
  const std::vector<Case> cases = {
      {"", std::nullopt},
      {kLine + kLine, std::nullopt},
      {"\x1a", 1},
      {"\x1a\r\n", 1},
      {"\x1a\n", 1},
      {kLine + "\x1a\r\n" + kLine, 2},
      {kLine + "# c\r\n\r\n\x1a\n", 4},
      {kLine + kLine + "\x1a", 3},
      {"\x1a\r\n\x1a\r\n", 1},
      {long_line + "\n\x1a\r\n" + kLine, 2},
      // Lines that hold more than the mark are lines like any other.
      {kLine + "\x1a\x1a\r\n", std::nullopt},
      {kLine + " \x1a\r\n", std::nullopt},
      {kLine + "\x1a \r\n", std::nullopt},
      {kLine + "\r\x1a\r\n", std::nullopt},
      {"\x1a\r\r\n", std::nullopt},
      // The last line without LF keeps its CR: two characters.
      {kLine + "\x1a\r", std::nullopt},
  };
  mttest::TempDir dir;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const fs::path file = dir / ("windows." + std::to_string(i));
    mttest::write_file(file, cases[i].bytes);
    EXPECT_EQ(tslib::end_of_file_mark_line(file.string()), cases[i].line) << i;
  }
}

TEST(EndOfFileMark, NothingIsReadButFromARegularFile) {
  mttest::TempDir dir;
  const fs::path fifo = dir / "windows.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A FIFO without a writer is not waited for.
  EXPECT_EQ(tslib::end_of_file_mark_line(fifo.string()), std::nullopt);
  EXPECT_EQ(tslib::end_of_file_mark_line("/dev/null"), std::nullopt);
  EXPECT_EQ(tslib::end_of_file_mark_line((dir / "missing").string()), std::nullopt);
  EXPECT_EQ(tslib::end_of_file_mark_line(dir.str()), std::nullopt);
  // Through a link, the file it names.
  mttest::write_file(dir / "windows.abc", kLine + "\x1a\r\n");
  fs::create_symlink("windows.abc", dir / "windows.lnk");
  EXPECT_EQ(tslib::end_of_file_mark_line((dir / "windows.lnk").string()), 2);
}

TEST(EndOfFileMark, ADatabaseWithTheMarkIsRefusedWithALine) {
  mttest::TempDir dir;
  const fs::path marked = dir / "windows.abc";
  const fs::path plain = dir / "windows.def";
  mttest::write_file(marked, kLine + kLine + "\x1a\r\n");
  mttest::write_file(plain, kLine);
  const mttest::ChildResult r = mttest::run_child([&] {
    io::FreeWriter(6) << tslib::appendable_database(plain.string());
    io::FreeWriter(6) << tslib::appendable_database((dir / "windows.new").string());
    io::FreeWriter(6) << tslib::appendable_database(marked.string());
  });
  EXPECT_EQ(r.out, " T\r\n T\r\n FATAL ERROR: " + marked.string() +
                       " holds an end-of-file mark (Ctrl-Z) on line 3: no line after it is ever "
                       "read; remove that line\r\n F\r\n");
}

}  // namespace
