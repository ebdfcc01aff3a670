// Window lines that a lookup could not read back are never appended: a number too wide
// for its columns, a name or time holding what ends a line, and any line behind an
// end-of-file mark. The run ends with status 1 and every file keeps its bytes (segmerge's
// output, begun already, is cut back to nothing).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/rawcv_project.h"
#include "support/run_program.h"
#include "support/snapshot.h"
#include "support/ts_project.h"

namespace {

namespace fs = std::filesystem;
using mttest::read_file;
using mttest::run_program;
using mttest::snapshot;
using mttest::TempDir;

const std::string T0 = "2004-07-20 13:00:";
const std::string kComment = "# the windows of the test\r\n";
const std::string kErrorCondition = "Program terminated with error condition\r\n";

std::string unfit(const std::string& window, const std::string& what) {
  return " FATAL ERROR: window " + window + ": " + what + " does not fit the windows database";
}

// Windows a1, a2 ... of station kvt101, ten seconds apart, each of 10 records, as the
// specs give them (their windows and starts are set here, their STATION is left as it
// is), and their database lines with instrument 27.
std::string write_windows(const TempDir& dir, std::vector<tsfix::TsSpec> specs) {
  std::string db = kComment;
  for (std::size_t i = 0; i < specs.size(); ++i) {
    tsfix::TsSpec& s = specs[i];
    s.window = "kvt101a" + std::to_string(i + 1);
    if (s.start == tsfix::TsSpec{}.start) s.start = T0 + std::to_string(10 + 10 * i);
    fs::create_directories(dir / "kvt101");
    mttest::write_file(dir / "kvt101" / (s.window + ".ts"),
                       tsfix::ts_file(s, tsfix::ramp(10, 100.0f * static_cast<float>(i))));
    db += tsfix::winrec(s.window, 27, 5, T0 + std::to_string(10 + 10 * i),
                        T0 + std::to_string(19 + 10 * i));
  }
  return db;
}

tsfix::TsSpec with_instrument(int instrument) {
  tsfix::TsSpec s;
  s.instrument = instrument;
  return s;
}

TEST(WindowLineRefusals, SegmergeRefusesALineTheLastFileCannotGive) {
  struct Case {
    std::vector<tsfix::TsSpec> windows;
    std::string answers;
    std::string line;  // the refusal; empty: the splice is recorded
  };
  tsfix::TsSpec tab_station;
  tab_station.station = "kvt\t01";
  const std::string two = "\nkvt101\na1\na2\n\nas\nb\nb\n";
  const std::vector<Case> cases = {
      {{with_instrument(27), with_instrument(1000)},
       two,
       unfit("kvt101as", "instrument 1000") + " (0 to 999)"},
      {{with_instrument(-1)},
       "\nkvt101\na1\n\nas\nb\n",
       unfit("kvt101as", "instrument -1") + " (0 to 999)"},
      // The line carries the station of the last file read.
      {{tsfix::TsSpec{}, tab_station},
       two,
       unfit("kvt?01as", "name kvt?01as") + " (control character 9)"},
      // The line takes the instrument of the last file: the first one's does not count.
      {{with_instrument(1000), with_instrument(999)}, two, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TempDir dir;
    const std::string db = write_windows(dir, c.windows);
    mttest::write_file(dir / "windows.kvt", db);
    const std::string a1 = read_file(dir / "kvt101" / "kvt101a1.ts");
    const auto r = run_program("segmerge", {}, c.answers, dir.str());
    EXPECT_EQ(read_file(dir / "kvt101" / "kvt101a1.ts"), a1);
    if (c.line.empty()) {
      EXPECT_EQ(r.status, 0) << r.out << r.err;
      EXPECT_TRUE(read_file(dir / "windows.kvt")
                      .starts_with(db + "kvt101as 999 5 " + T0 + "10-" + T0 + "29 "));
      continue;
    }
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_TRUE(tsfix::shows(r.out, c.line)) << r.out;
    EXPECT_EQ(r.err, kErrorCondition);
    EXPECT_EQ(read_file(dir / "windows.kvt"), db);
    EXPECT_EQ(read_file(dir / "kvt101" / "kvt101as.ts"), "");  // cut back to nothing
  }
}

TEST(WindowLineRefusals, SpanxRefusesALineItsFileCannotGiveBeforeTheCount) {
  struct Case {
    std::function<void(tsfix::TsSpec&)> change;
    std::string line;  // the refusal; empty: the line is appended
  };
  const std::vector<Case> cases = {
      // chanmixer gives its output the first window's instrument plus 900.
      {[](tsfix::TsSpec& s) { s.instrument = 1027; },
       unfit("kvt101a1", "instrument 1027") + " (0 to 999)"},
      {[](tsfix::TsSpec& s) { s.instrument = -1; },
       unfit("kvt101a1", "instrument -1") + " (0 to 999)"},
      {[](tsfix::TsSpec& s) { s.window = "kvt1\r1a1"; },
       unfit("kvt1?1a1", "name kvt1?1a1") + " (control character 13)"},
      {[](tsfix::TsSpec& s) { s.start = "2004-07-20\n13:00:10"; },
       unfit("kvt101a1", "start time 2004-07-20?13:00:10") + " (control character 10)"},
      {[](tsfix::TsSpec& s) { s.instrument = 999; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TempDir dir;
    tsfix::TsSpec s;
    s.start = T0 + "10";
    c.change(s);
    mttest::write_file(dir / "windows.kvt", kComment);
    fs::create_directories(dir / "kvt101");
    // The file keeps its own name whatever its WINDOW says.
    mttest::write_file(dir / "kvt101" / "kvt101a1.ts", tsfix::ts_file(s, tsfix::ramp(10)));
    const auto before = snapshot(dir.path());
    const auto r = run_program("spanx", {}, "\nkvt101a1\nb\nT\n", dir.str());
    if (c.line.empty()) {
      EXPECT_EQ(r.status, 0) << r.out << r.err;
      EXPECT_EQ(read_file(dir / "windows.kvt"),
                kComment + "kvt101a1 999 5 " + T0 + "10-" + T0 + "19      1.000000    \r\n");
      continue;
    }
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_TRUE(tsfix::shows(r.out, c.line)) << r.out;
    EXPECT_EQ(r.out.find("EOF found"), std::string::npos) << r.out;  // before the count
    EXPECT_EQ(snapshot(dir.path()), before);
  }
}

// A raw header's box of -1 (the hardware database's "skip the search") or above 999:
// refused after the header, before the outputs are opened.
TEST(WindowLineRefusals, RawcvRefusesABoxTheLineCannotHold) {
  for (const int box : {-1, 1000, -32768}) {
    SCOPED_TRACE(box);
    rawcv_e2e::Project p;
    rawgen::Description d = rawcv_e2e::window_description(1.0f, "Hz", 5, 100);
    d.box = static_cast<std::int16_t>(box);
    p.raw(d);
    mttest::write_file(p.dir / "windows.kvt", kComment);
    mttest::write_file(p.dir / "kvt101" / "kvt101a1.ts", "the ts file of an earlier run");
    const auto before = snapshot(p.dir.path());
    const auto r = p.run(rawcv_e2e::Answers{}.list());
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_TRUE(
        tsfix::shows(r.out, unfit("kvt101a1", "instrument " + std::to_string(box)) + " (0 to 999)"))
        << r.out;
    EXPECT_EQ(r.out.find("Opened BIG_ENDIAN"), std::string::npos) << r.out;
    EXPECT_EQ(snapshot(p.dir.path()), before);
  }
}

// Every writer refuses to append behind an end-of-file mark, wherever it stands, before
// it opens an output; a run that only reads the database, or appends nothing, is not
// refused.
TEST(WindowLineRefusals, NoWriterAppendsBehindAnEndOfFileMark) {
  struct Program {
    std::string name, answers;
    int status;
    std::string err;
  };
  const std::vector<Program> programs = {
      {"rawcv", mttest::answer_lines(rawcv_e2e::Answers{}.list()), 1, ""},
      {"segmerge", "\nkvt101\na1\na2\n\nas\nb\nb\n", 1, kErrorCondition},
      {"spanx", "\nkvt101a1\nb\nT\n", 1, ""},
      {"spanx", "\nkvt101a1\nb\nF\n", 0, ""},
      // A window before the mark is found as before (here the second input is the first).
      {"chanmixer", "\nkvt101a1\n\nmix001\nb\nb\n\n\n5\n11\n12\n13\n24\n25\n", 0, ""},
  };
  struct Mark {
    std::string bytes;  // what follows the first window's line
    int line;
  };
  const std::vector<Mark> marks = {{"\x1a\r\n", 3}, {"\x1a\n", 3}, {"", 4}};
  for (const Program& program : programs) {
    for (const Mark& mark : marks) {
      SCOPED_TRACE(program.name + " " + program.answers + " line " + std::to_string(mark.line));
      rawcv_e2e::Project p;
      p.raw(rawcv_e2e::window_description(1.0f, "Hz", 5, 100));
      std::string db = write_windows(p.dir, {tsfix::TsSpec{}, tsfix::TsSpec{}});
      db = db.substr(0, db.rfind("kvt101a2"));
      db += mark.bytes + tsfix::winrec("kvt101a2", 27, 5, T0 + "20", T0 + "29");
      if (mark.bytes.empty()) db += "\x1a";
      fs::create_directories(p.dir / "mix001");
      mttest::write_file(p.dir / "windows.kvt", db);
      const auto before = snapshot(p.dir.path());
      const auto r = run_program(program.name, {}, program.answers, p.dir.str());
      EXPECT_EQ(r.status, program.status) << r.out << r.err;
      const std::string refusal =
          " FATAL ERROR: windows.kvt holds an end-of-file mark (Ctrl-Z) on line " +
          std::to_string(mark.line) + ": no line after it is ever read; remove that line";
      EXPECT_EQ(tsfix::shows(r.out, refusal), program.status == 1) << r.out;
      if (program.status == 1) {
        EXPECT_EQ(r.err, program.err);
        EXPECT_EQ(snapshot(p.dir.path()), before);
      } else {
        EXPECT_EQ(read_file(p.dir / "windows.kvt"), db);
      }
    }
  }
}

}  // namespace
