// Opening units: statuses, keyword texts, the failures of the platform's open, the
// full path name of reports, the standard units.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/io/end.h"
#include "common/io/errors.h"
#include "common/io/unit.h"
#include "common/io/units.h"
#include "common/text_field.h"
#include "support/child.h"
#include "support/run_program.h"
#include "support/unprivileged.h"
#include "support/working_directory.h"

namespace {

// The one unit the Open tests use; the fixture closes it after each test so a unit left open
// cannot carry into the next.
constexpr int kUnit = 12;

io::OpenSpec with_status(io::OpenStatus status) {
  io::OpenSpec spec;
  spec.status = status;
  return spec;
}

// Keyword texts for status and form, taken in either case with trailing blanks
// ignored; a keyword that names no choice is error 45, settled like any failed open.
template <class T>
bool choose(std::string_view text, std::initializer_list<std::pair<std::string_view, T>> choices,
            T& to) {
  // Only trailing blanks go, so " OLD" fails. Each text character is upper-cased and compared with
  // the word, so words must be upper case; the four-iterator std::equal needs equal lengths, so
  // "OLDE" and an empty text match nothing. On no match `to` keeps its value.
  text = field::trimmed(text);
  for (const auto& [word, value] : choices) {
    const bool same =
        std::equal(text.begin(), text.end(), word.begin(), word.end(),
                   [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
    if (same) {
      to = value;
      return true;
    }
  }
  return false;
}

// Both keywords are resolved before anything opens. If either names no choice, the result is
// kErrKeyword when takes_errors holds; otherwise error_report ends the program with the trimmed
// name made absolute, so no return is needed.
io::Result open_by_keywords(int unit, std::string_view name, std::string_view status,
                            std::string_view form, bool append, io::Takes takes) {
  io::OpenSpec spec;
  spec.append = append;
  const bool status_known = choose<io::OpenStatus>(status,
                                                   {{"OLD", io::OpenStatus::old_file},
                                                    {"NEW", io::OpenStatus::new_file},
                                                    {"UNKNOWN", io::OpenStatus::unknown}},
                                                   spec.status);
  const bool form_known = choose<io::Form>(form,
                                           {{"FORMATTED", io::Form::text},
                                            {"UNFORMATTED", io::Form::binary},
                                            {"BINARY", io::Form::stream}},
                                           spec.form);
  // The name goes on untrimmed: open trims it itself, as ReportsCarryTheFullPathName shows.
  if (status_known && form_known) return io::open(unit, name, spec, takes);
  if (io::takes_errors(takes)) return io::Result{io::kErrKeyword};
  name = field::trimmed(name);
  io::error_report(io::kErrKeyword, unit, std::filesystem::absolute(name).string());
}

class Open : public ::testing::Test {
 protected:
  void TearDown() override { io::close(kUnit); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  mttest::TempDir dir_;
};

// Old needs the file, new refuses an existing one with kErrCannotOverwrite, unknown takes either.
// n++ names the files f0 to f5, while the messages print n after the increment, 1 to 6.
TEST_F(Open, StatusesAgainstExistingAndMissingFiles) {
  struct Case {
    io::OpenStatus status;
    bool file_exists;
    io::Result result;
  };
  const std::vector<Case> cases = {
      {io::OpenStatus::old_file, true, io::kDone},
      {io::OpenStatus::old_file, false, io::Result{io::kErrFileNotFound}},
      {io::OpenStatus::new_file, true, io::Result{io::kErrCannotOverwrite}},
      {io::OpenStatus::new_file, false, io::kDone},
      {io::OpenStatus::unknown, true, io::kDone},
      {io::OpenStatus::unknown, false, io::kDone},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = path("f" + std::to_string(n++));
    if (c.file_exists) mttest::write_file(name, "old\r\n");
    EXPECT_EQ(io::open(kUnit, name, with_status(c.status), io::Takes::errors), c.result) << n;
    EXPECT_EQ(io::is_open(kUnit), c.result.ok()) << n;
    io::close(kUnit);
    // A file exists afterwards only if it did before or the open made it; an existing file keeps
    // its contents through the open and close.
    EXPECT_EQ(std::filesystem::exists(name), c.file_exists || c.result.ok()) << n;
    if (c.file_exists) {
      EXPECT_EQ(mttest::read_file(name), "old\r\n") << n;
    }
  }
}

// The opened form is checked only for successful cases; the failing rows name Form::text just to
// fill the field.
TEST_F(Open, KeywordTextsInEitherCaseWithTrailingBlanks) {
  struct Case {
    const char* status;
    const char* form;
    io::Result result;
    io::Form opened_form;
  };
  const std::vector<Case> cases = {
      {"UNKNOWN", "FORMATTED", io::kDone, io::Form::text},
      {"unknown  ", "formatted   ", io::kDone, io::Form::text},
      {"Unknown", "UNFORMATTED", io::kDone, io::Form::binary},
      {"unknown", "Binary ", io::kDone, io::Form::stream},
      {"old", "formatted", io::kDone, io::Form::text},
      {"OLDE", "FORMATTED", io::Result{io::kErrKeyword}, io::Form::text},
      {" OLD", "FORMATTED", io::Result{io::kErrKeyword}, io::Form::text},
      {"", "FORMATTED", io::Result{io::kErrKeyword}, io::Form::text},
      {"OLD", "TEXT", io::Result{io::kErrKeyword}, io::Form::text},
      {"SCRATCH", "FORMATTED", io::Result{io::kErrKeyword}, io::Form::text},
  };
  const std::string name = path("k.txt");
  mttest::write_file(name, "");
  for (const Case& c : cases) {
    EXPECT_EQ(open_by_keywords(kUnit, name, c.status, c.form, false, io::Takes::errors), c.result)
        << c.status << "/" << c.form;
    if (c.result.ok()) {
      EXPECT_EQ(io::unit_for(kUnit).form(), c.opened_form) << c.form;
    }
    io::close(kUnit);
  }
  // The first call creates made.txt; the second, in upper case, finds it and gets
  // kErrCannotOverwrite.
  EXPECT_EQ(open_by_keywords(kUnit, path("made.txt"), "new", "formatted", false, io::Takes::errors),
            io::kDone);
  EXPECT_EQ(open_by_keywords(kUnit, path("made.txt"), "NEW", "formatted", false, io::Takes::errors),
            io::Result{io::kErrCannotOverwrite});
}

// A missing directory and a plain file used as a directory give kErrFileNotFound; a blank name, a
// 5000-character name and an embedded NUL give kErrFileName; a directory opened as old gives
// kErrOpenFailure. No case leaves the unit open.
TEST_F(Open, PlatformFailuresGiveTheirNumbers) {
  struct Case {
    const char* what;
    std::string name;
    io::OpenStatus status;
    int number;
  };
  std::filesystem::create_directory(path("adir"));
  const std::vector<Case> cases = {
      {"missing directory", path("nodir/x.txt"), io::OpenStatus::unknown, io::kErrFileNotFound},
      {"a file used as directory", path("plain/x.txt"), io::OpenStatus::unknown,
       io::kErrFileNotFound},
      {"empty name", "   ", io::OpenStatus::unknown, io::kErrFileName},
      {"name too long", path(std::string(5000, 'n')), io::OpenStatus::unknown, io::kErrFileName},
      {"a directory", path("adir"), io::OpenStatus::old_file, io::kErrOpenFailure},
      {"name with NUL inside", std::string("a\0b", 3), io::OpenStatus::unknown, io::kErrFileName},
  };
  // The table holds only names, so this file may be written after it, as long as it exists before
  // the loop for the file-used-as-directory case.
  mttest::write_file(path("plain"), "x");
  for (const Case& c : cases) {
    EXPECT_EQ(io::open(kUnit, c.name, with_status(c.status), io::Takes::errors),
              io::Result{c.number})
        << c.what;
    EXPECT_FALSE(io::is_open(kUnit)) << c.what;
  }
}

// The superuser ignores permission bits, so that branch uses a path under /sys/kernel and skips
// without one; otherwise the owner may list and enter locked but not create files in it.
TEST_F(Open, PermissionDenied) {
  std::string name;
  const std::string locked = path("locked");
  if (::geteuid() == 0) {
    // Permissions do not bind the superuser; the kernel's own tree refuses new files.
    if (!std::filesystem::is_directory("/sys/kernel")) GTEST_SKIP() << "no /sys";
    name = "/sys/kernel/mtprep-io-test";
  } else {
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(
        locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    name = locked + "/x.txt";
  }
  EXPECT_EQ(io::open(kUnit, name, with_status(io::OpenStatus::unknown), io::Takes::errors),
            io::Result{io::kErrPermission});
  // Write permission comes back so the temporary directory can be removed; in the superuser branch
  // locked was never made.
  if (std::filesystem::exists(locked))
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

// The relative name works because the child runs in dir_. Only the read-only spec opens; old,
// unknown and append give kErrPermission, new gives kErrCannotOverwrite since the file exists.
TEST_F(Open, AFileThatMayOnlyBeReadOpensOnlyToBeRead) {
  const std::string name = "ro.txt";  // in dir_, where the child works
  mttest::write_file(dir_ / name, "only line\r\n");
  mttest::make_read_only(dir_ / name);
  struct Case {
    const char* what;
    io::OpenSpec spec;
    int result;
  };
  const std::vector<Case> cases = {
      {"to read", io::OpenSpec::to_read(io::Form::text), 0},
      {"old", with_status(io::OpenStatus::old_file), io::kErrPermission},
      {"unknown", with_status(io::OpenStatus::unknown), io::kErrPermission},
      {"appending", {.status = io::OpenStatus::unknown, .append = true}, io::kErrPermission},
      {"new", with_status(io::OpenStatus::new_file), io::kErrCannotOverwrite},
  };
  // In a child that an ordinary user runs: one line per case, the result's number,
  // and for an opened file its first line.
  const auto r = mttest::run_unprivileged_in(dir_.path(), [&] {
    for (const Case& c : cases) {
      // The code is 0 for the opened case, which then adds its first line, giving "0 only line".
      std::string line = std::to_string(io::open(kUnit, name, c.spec, io::Takes::errors).code);
      std::string_view first;
      if (io::is_open(kUnit) && io::unit_for(kUnit).read_line(first).ok())
        line += " " + std::string(first);
      io::close(kUnit);
      io::unit_for(6).write_text(line, true);
    }
  });
  // An empty result means the child could not become an ordinary user working in dir_.
  if (!r) GTEST_SKIP() << "cannot become an ordinary user working in the test directory";
  ASSERT_EQ(r->status, 0) << r->err;
  std::string want;
  for (const Case& c : cases)
    want += std::to_string(c.result) + (c.result == 0 ? " only line" : "") + "\r\n";
  EXPECT_EQ(r->out, want);
  EXPECT_EQ(mttest::read_file(dir_ / name), "only line\r\n");
}

// The descriptor open on the file of this path, or -1.
int descriptor_of(const std::filesystem::path& file) {
  // Each entry is a link named by a descriptor number and pointing at its file; the first whose
  // target equals the given path gives its name as the number, so the path must be in the form the
  // link shows.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (std::filesystem::read_symlink(entry.path(), ec) == file)
      return std::stoi(entry.path().filename().string());
  }
  return -1;
}

// A file the program only reads cannot be written through its unit, and reads as any
// file does, blocking; a FIFO without a writer is met at once and reads as ended.
TEST_F(Open, AFileToReadIsOpenedForReadingAlone) {
  const auto file = dir_ / "in.txt";
  const auto fifo = dir_ / "in.fifo";
  mttest::write_file(file, "line\r\n");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const auto& name : {file, fifo}) {
    SCOPED_TRACE(name.filename().string());
    const mttest::ChildResult r = mttest::run_child([&] {
      io::open(kUnit, name.string(), io::OpenSpec::to_read(io::Form::text), io::Takes::neither);
      const int flags = ::fcntl(descriptor_of(name), F_GETFL);
      std::string_view line;
      const io::Result read = io::unit_for(kUnit).read_line(line);
      io::unit_for(6).write_text((flags & O_ACCMODE) == O_RDONLY ? "read only" : "writable", true);
      io::unit_for(6).write_text((flags & O_NONBLOCK) != 0 ? "not blocking" : "blocking", true);
      // Three outcomes: the line itself, "ended" at end of file, "failed" otherwise.
      io::unit_for(6).write_text(read.ok() ? line : read.end_of_file() ? "ended" : "failed", true);
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              std::string("read only\r\nblocking\r\n") + (name == file ? "line\r\n" : "ended\r\n"));
  }
}

// The working directory changes only inside the braces. A relative name with trailing blanks
// becomes the trimmed name joined to dir_, and an ordinary unit reports under its own number, 12.
TEST_F(Open, ReportsCarryTheFullPathName) {
  {
    const mttest::WorkingDirectory in_dir(dir_.path());
    ASSERT_EQ(io::open(kUnit, "rel.txt  ", with_status(io::OpenStatus::unknown), io::Takes::errors),
              io::kDone);
    EXPECT_EQ(io::unit_for(kUnit).path(), (dir_ / "rel.txt").string());
    EXPECT_EQ(io::unit_for(kUnit).report_number(), kUnit);
    io::close(kUnit);
  }
  EXPECT_TRUE(std::filesystem::exists(dir_ / "rel.txt"));
}

// exists ignores trailing blanks, is false for an empty name and for a directory, and opens no
// unit.
TEST_F(Open, ExistsTestsWithoutOpening) {
  mttest::write_file(path("here.1mp"), "x");
  EXPECT_TRUE(io::exists(path("here.1mp")));
  EXPECT_TRUE(io::exists(path("here.1mp") + "   "));
  EXPECT_FALSE(io::exists(path("gone.1mp")));
  EXPECT_FALSE(io::exists(""));
  EXPECT_FALSE(io::exists(dir_.str()));
  EXPECT_FALSE(io::is_open(kUnit));
}

// Units 5, 6 and 0 need no open: they carry report numbers -4, -1 and -1 and console names, and
// is_open stays false for them.
TEST(StandardUnits, AreAlwaysThereWithConsoleNames) {
  struct Case {
    int unit;
    int report_number;
    const char* path;
  };
  for (const Case& c : {Case{5, -4, "stdin"}, Case{6, -1, "stdout"}, Case{0, -1, "stderr"}}) {
    io::Unit& u = io::unit_for(c.unit);
    EXPECT_EQ(u.report_number(), c.report_number);
    EXPECT_EQ(u.path(), c.path);
    EXPECT_FALSE(io::is_open(c.unit));
  }
}

// With Takes::neither the failed open ends the program: unit 6's line is written out first, the
// status is the number, 29, and the write after the open is never reached.
TEST_F(Open, FailureNotTakenBackIsReportedWithTheNumberAsStatus) {
  const std::string name = path("missing.txt");
  const mttest::ChildResult r = mttest::run_child([&] {
    io::set_program_name("tester");
    io::unit_for(6).write_text("before", true);
    io::open(10, name, with_status(io::OpenStatus::old_file), io::Takes::neither);
    io::unit_for(6).write_text("never", true);
  });
  EXPECT_EQ(r.status, 29);
  EXPECT_EQ(r.out, "before\r\n");
  EXPECT_EQ(r.err, "tester: severe (29): file not found, unit 10, file " + name + "\r\n");
}

TEST_F(Open, KeywordErrorNotTakenBack) {
  const std::string name = path("k.txt");
  const mttest::ChildResult r = mttest::run_child([&] {
    io::set_program_name("tester");
    // FORMATED names no form, so with Takes::end the keyword error ends the program with status
    // 45, naming unit 3 and the absolute path.
    open_by_keywords(3, name, "OLD", "FORMATED", false, io::Takes::end);
  });
  EXPECT_EQ(r.status, 45);
  EXPECT_EQ(r.err, "tester: severe (45): keyword value error in OPEN statement, unit 3, file " +
                       name + "\r\n");
}

// The expectations match detail::unit_not_open: unit 6's line comes out first, one line on
// standard error names unit 17, the status is 1, and the working directory stays empty, so no file
// is made for the unit.
TEST_F(Open, AUnitNeverOpenedEndsTheProgramAndMakesNoFile) {
  const std::filesystem::path dir = dir_.path();
  const mttest::ChildResult r = mttest::run_child([&] {
    std::filesystem::current_path(dir);
    io::set_program_name("tester");
    io::unit_for(6).write_text("out first", true);
    io::unit_for(17).write_text("lost", true);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "out first\r\n");
  EXPECT_NE(r.err.find("unit 17"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

}  // namespace
