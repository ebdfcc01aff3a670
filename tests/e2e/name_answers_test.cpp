// Every question whose answer names a file or a window refuses an answer holding a
// control character (here a lone CR, as an answers file with mixed line ends gives it)
// and asks again; the run then goes on with the next answer, and no file name and no
// window line holds the character.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/rawcv_project.h"
#include "support/run_program.h"
#include "support/ts_project.h"

namespace {

namespace fs = std::filesystem;
using mttest::read_file;

const std::string T0 = "2004-07-20 13:00:";

// Station kvt101 with windows a1 and a2, ten seconds apart, the raw file of a1, an
// output station mix001, and the windows database under the given name.
void write_project(rawcv_e2e::Project& p, const std::string& database) {
  p.raw(rawcv_e2e::window_description(1.0f, "Hz", 5, 100));
  std::string db = "# the windows of the test\r\n";
  for (int i = 0; i < 2; ++i) {
    tsfix::TsSpec s;
    s.window = "kvt101a" + std::to_string(i + 1);
    s.start = T0 + std::to_string(10 + 10 * i);
    tsfix::write_ts(p.dir.path(), s, tsfix::ramp(10));
    db += tsfix::winrec(s.window, 27, 5, s.start, T0 + std::to_string(19 + 10 * i));
  }
  fs::create_directories(p.dir / "mix001");
  mttest::write_file(p.dir / database, db);
}

bool holds_control_character(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
}

TEST(NameAnswers, AControlCharacterInANameIsRefusedAndAskedAgain) {
  struct Case {
    std::string program;
    std::string answers;
    std::string asked;
    std::string output;  // a file the run then writes
    std::string database = "windows.kvt";
  };
  std::vector<std::string> rawcv = rawcv_e2e::Answers{}.list();
  rawcv.insert(rawcv.begin() + 3, "kvt1\r1a1");
  const std::string mix_tail = "b\nb\n\n\n5\n11\n12\n13\n24\n25\n";
  const std::vector<Case> cases = {
      {"rawcv", mttest::answer_lines(rawcv), "window", "kvt101/kvt101a1.aux"},
      {"segmerge", "\nkvt\r01\nkvt101\na1\na2\n\nas\nb\nb\n", "station", "kvt101/kvt101as.ts"},
      {"segmerge", "\nkvt101\n\ra\na1\na2\n\nas\nb\nb\n", "first window", "kvt101/kvt101as.ts"},
      {"segmerge", "\nkvt101\na1\n\r2\na2\n\nas\nb\nb\n", "next window", "kvt101/kvt101as.ts"},
      {"segmerge", "\nkvt101\na1\na2\n\n\rb\nbs\nb\nb\n", "output window", "kvt101/kvt101bs.ts"},
      {"chanmixer", "\nkvt1\r1a1\nkvt101a1\n\nmix001\n" + mix_tail, "first window",
       "mix001/mix001cb.ts"},
      {"chanmixer", "\nkvt101a1\nkvt1\r1a1\n\nmix001\n" + mix_tail, "second window",
       "mix001/mix001cb.ts"},
      {"chanmixer", "\nkvt101a1\n\nmix\r01\nmix001\n" + mix_tail, "output station",
       "mix001/mix001cb.ts"},
      {"chanmixer",
       "\nkvt101a1\n\nmix001\nb\nb\nwin\rdows.all\nwindows.all\n\n\n5\n11\n12\n13\n24\n25\n",
       "windows file", "mix001/mix001cb.ts", "windows.all"},
      {"wincutter", "\nkvt101a1\nb\nkvt101\rx\n\n\n\n", "output window", "kvt101/kvt101ex.ts"},
      {"spanx", "\nkvt1\r1a1\nkvt101a1\nb\nT\n", "data file", "windows.kvt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + ": " + c.asked);
    rawcv_e2e::Project p;
    write_project(p, c.database);
    const auto r = mttest::run_program(c.program, {}, c.answers, p.dir.str());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const std::string refusal =
        " Answer holds control character 13, which a name cannot hold: "
        "give another " +
        c.asked + "\r\n";
    EXPECT_NE(r.out.find(refusal), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(refusal), r.out.rfind(refusal)) << r.out;
    EXPECT_TRUE(fs::exists(p.dir / c.output));
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(p.dir.path()))
      EXPECT_FALSE(holds_control_character(e.path().filename().string())) << e.path();
    // Every CR of the database ends a line.
    const std::string db = read_file(p.dir / c.database);
    for (std::size_t at = db.find('\r'); at != std::string::npos; at = db.find('\r', at + 1))
      EXPECT_EQ(db.substr(at, 2), "\r\n") << db;
  }
}

}  // namespace
