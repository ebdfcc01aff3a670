// segmerge places each window at its data: a later window whose file starts after the
// start its database line gives lands where its STARTTIME does, the records before it
// filled with the marker of the gap before it and counted in that gap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/ts_project.h"

namespace {

using mttest::read_file;
using mttest::run_program;
using mttest::TempDir;

// One window: its database line and its file, times in seconds after 13:00:00.
struct Window {
  std::string run;
  int db_start, db_end;
  int data_start;  // the file's STARTTIME
  int records;
  float marker;  // the file's MIS_DATA
};

// The sampling of every window of a splice.
struct Sampling {
  std::string delta = "1.0";
  std::string tunits = "s";
  int seconds = 1;  // between samples
};

// 2004-07-20 13:00:00 plus `seconds` (within the hour).
std::string at(int seconds) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "2004-07-20 13:%02d:%02d", seconds / 60, seconds % 60);
  return buf;
}

// Each sample's value on channel c is the second it was taken at plus 1000 c, so that
// a record shows the time of its sample.
std::vector<tsfix::Sample> samples_of(const Window& w, const Sampling& s) {
  std::vector<tsfix::Sample> v(w.records);
  for (int k = 0; k < w.records; ++k)
    for (int c = 0; c < 5; ++c)
      v[k][c] = static_cast<float>(w.data_start + k * s.seconds + 1000 * c);
  return v;
}

// Writes the windows' files and the windows database; returns the answers of a splice
// of them all into kvt101as.
std::string build(const TempDir& dir, const std::vector<Window>& wins, const Sampling& s,
                  const std::vector<std::string>& file_starts = {}) {
  std::string db;
  std::string runs, forms;
  for (std::size_t i = 0; i < wins.size(); ++i) {
    const Window& w = wins[i];
    tsfix::TsSpec spec;
    spec.window = "kvt101" + w.run;
    spec.start = i < file_starts.size() ? file_starts[i] : at(w.data_start);
    spec.delta = s.delta;
    spec.tunits = s.tunits;
    spec.mis_data = tsfix::float_text(w.marker);
    tsfix::write_ts(dir.path(), spec, samples_of(w, s));
    db += tsfix::winrec(spec.window, 27, 5, at(w.db_start), at(w.db_end));
    runs += w.run + "\n";
    forms += "b\n";
  }
  mttest::write_file(dir / "windows.kvt", db);
  return "\nkvt101\n" + runs + "\nas\n" + forms;
}

// A stretch of the splice: records of data from the sample taken at second `first`,
// or records of the marker.
struct Stretch {
  int records;
  bool data;
  float first_or_marker;
};
Stretch data(int first, int records) { return {records, true, static_cast<float>(first)}; }
Stretch gap(float marker, int records) { return {records, false, marker}; }

using Records = std::vector<std::vector<float>>;

Records records_of(const std::vector<Stretch>& stretches, int seconds) {
  Records v;
  for (const Stretch& s : stretches)
    for (int k = 0; k < s.records; ++k) {
      if (!s.data) {
        v.emplace_back(5, s.first_or_marker);
        continue;
      }
      const float second = s.first_or_marker + static_cast<float>(k * seconds);
      v.push_back({second, second + 1000, second + 2000, second + 3000, second + 4000});
    }
  return v;
}

std::string file_line(int file, int points, int gap) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "  File %12d  points and gap =%12d%12d", file, points, gap);
  return buf;
}

std::string count_line(const char* text, int value) {
  char buf[120];
  std::snprintf(buf, sizeof buf, " %s%12d", text, value);
  return buf;
}

struct Case {
  std::string name;
  Sampling sampling;
  std::vector<Window> wins;
  std::vector<Stretch> splice;  // the output, worked from the windows by hand
  int splice_start;             // the output's STARTTIME
  std::vector<int> gaps;        // the report's gap of each window
  int by_times, by_points;      // the report's two durations
  bool on_time;                 // every record holds the sample of its own time
};

void splice_and_check(const Case& c) {
  TempDir dir;
  const auto r = run_program("segmerge", {}, build(dir, c.wins, c.sampling), dir.str());
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(tsfix::has_line(r.out, " Window start reset"));

  const auto out = tsfix::read_binary_ts(dir / "kvt101" / "kvt101as.ts");
  EXPECT_EQ(out.value("STARTTIME"), at(c.splice_start));
  const Records expected = records_of(c.splice, c.sampling.seconds);
  EXPECT_EQ(out.data, expected);
  // Each data record is within half a sample of its own time in the splice.
  if (c.on_time) {
    for (std::size_t k = 0; k < out.data.size(); ++k) {
      const float value = out.data[k][0];
      const double time = c.splice_start + static_cast<double>(k) * c.sampling.seconds;
      if (value >= 0.0f) {
        EXPECT_LE(std::fabs(value - time), c.sampling.seconds / 2.0) << k;
      }
    }
  }

  std::vector<std::string> lines;
  for (std::size_t i = 0; i < c.wins.size(); ++i)
    lines.push_back(file_line(static_cast<int>(i) + 1, c.wins[i].records, c.gaps[i]));
  lines.push_back(count_line("Total number of data (incl. gaps) written out =",
                             static_cast<int>(expected.size())));
  lines.push_back(count_line("Duration (in s) based on these times = ", c.by_times));
  lines.push_back(count_line("Duration (in s) based on no. points  = ", c.by_points));
  for (const std::string& line : lines) EXPECT_TRUE(tsfix::has_line(r.out, line)) << line;
}

TEST(SegmergePlacement, ALaterWindowStartsAtItsData) {
  constexpr float kM1 = -991.0f, kM2 = -992.0f, kM3 = -993.0f;
  const std::vector<Case> cases = {
      // Window a3's line says 13:00:50, its data begin at 13:01:00: the gap after a2 is
      // reckoned to 13:00:50 (10 records), then 10 more put a3's first record at 60.
      {"a later window 10 s late",
       {},
       {{"a1", 0, 9, 0, 10, kM1}, {"a2", 30, 39, 30, 10, kM2}, {"a3", 50, 69, 60, 10, kM3}},
       {data(0, 10), gap(kM1, 20), data(30, 10), gap(kM2, 20), data(60, 10)},
       0,
       {20, 20, 0},
       69,
       70,
       true},
      // The database start is where a1's records end (no gap); the data 5 s later.
      {"no gap before the database start",
       {},
       {{"a1", 0, 9, 0, 10, kM1}, {"a2", 10, 24, 15, 10, kM2}},
       {data(0, 10), gap(kM1, 5), data(15, 10)},
       0,
       {5, 0},
       24,
       25,
       true},
      // 4 s a sample: a start 1 s late lands on the same record (15.25 -> 15), one 3 s
      // late on the next (15.75 -> 16).
      {"late by less than half a record",
       {"4.0", "s", 4},
       {{"a1", 0, 36, 0, 10, kM1}, {"a2", 60, 100, 61, 10, kM2}},
       {data(0, 10), gap(kM1, 5), data(61, 10)},
       0,
       {5, 0},
       100,
       100,
       true},
      {"late by more than half a record",
       {"4.0", "s", 4},
       {{"a1", 0, 36, 0, 10, kM1}, {"a2", 60, 100, 63, 10, kM2}},
       {data(0, 10), gap(kM1, 6), data(63, 10)},
       0,
       {6, 0},
       100,
       104,
       true},
      // a1's 20 records run to 13:00:19, past a2's database start (gap -10) and past
      // its data start: a2 follows a1's records, nothing is filled, the gap stays -10.
      {"data starting inside the records before",
       {},
       {{"a1", 0, 9, 0, 20, kM1}, {"a2", 10, 29, 15, 10, kM2}},
       {data(0, 20), data(15, 10)},
       0,
       {-10, 0},
       29,
       30,
       false},
      // a1's records run past a2's database start (gap -10) but not to its data start:
      // records 20 to 24 are filled, and the gap after a1 counts those 5.
      {"data starting after the records before",
       {},
       {{"a1", 0, 9, 0, 20, kM1}, {"a2", 10, 34, 25, 10, kM2}},
       {data(0, 20), gap(kM1, 5), data(25, 10)},
       0,
       {5, 0},
       34,
       35,
       true},
      // The first window's late data move the splice start to 13:00:03; a3 lands 42
      // records after it: 37 records to its database start, 5 more to its data.
      {"the first and a later window late",
       {},
       {{"a1", 0, 9, 3, 10, kM1}, {"a2", 20, 29, 20, 10, kM2}, {"a3", 40, 59, 45, 10, kM3}},
       {data(3, 10), gap(kM1, 7), data(20, 10), gap(kM2, 15), data(45, 10)},
       3,
       {7, 15, 0},
       56,
       52,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    splice_and_check(c);
  }
}

// The record at which a later window's data land is a count like the others: one
// beyond 32 bits ends the run, cuts the output back to nothing and appends no line.
TEST(SegmergePlacement, ALandingBeyondThirtyTwoBitsIsRefused) {
  TempDir dir;
  // 100 Hz; a2's data a year after its line: 2004-07-20 13:00:00 to 2005-07-20
  // 13:00:20 is 365 days and 20 s, 31536020 s, 3153602000 records.
  const Sampling hz100{"100.0", "Hz", 0};  // the samples' values play no part here
  const std::string answers =
      build(dir, {{"a1", 0, 9, 0, 10, -991.0f}, {"a2", 20, 29, 20, 10, -992.0f}}, hz100,
            {at(0), "2005-07-20 13:00:20"});
  const std::string db = read_file(dir / "windows.kvt");
  const auto r = run_program("segmerge", {}, answers, dir.str());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(tsfix::shows(r.out,
                           " FATAL ERROR: kvt101/kvt101as.ts: records before window kvt101a2 "
                           "3153602000 does not fit a 32-bit count"))
      << r.out;
  EXPECT_EQ(r.err, "Program terminated with error condition\r\n");
  EXPECT_EQ(read_file(dir / "kvt101" / "kvt101as.ts").size(), 0u);
  EXPECT_EQ(read_file(dir / "windows.kvt"), db);
}

}  // namespace
