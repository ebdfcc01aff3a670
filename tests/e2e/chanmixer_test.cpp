// chanmixer end to end: event, channel map, marker bands, header and failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/full_device.h"
#include "support/run_program.h"
#include "support/ts_project.h"

namespace {

using mttest::read_file;
using mttest::run_program;
using mttest::TempDir;
using tsfix::TsSpec;

// Date and minute shared by every time in these tests; a test appends two-digit seconds, e.g. T0 +
// "05" is 13:00:05.
const std::string T0 = "2004-07-20 13:00:";

// File 1 (a, window kvt101a1) and file 2 (b, window kvt102a1), with the samples each ts file is
// written with.
struct Pair {
  TsSpec a, b;
  std::vector<tsfix::Sample> da, db;
};

// Both files start at the same second. File 2 alone differs in latitude and UTM north, so a test
// can tell whose position the output header took. The 1000 offset on file 2's ramp lets every
// output value show its source file. The expected values below bear out sample k, channel j
// holding base + k + 10(j-1): file 2's channel 3 at sample 0 is 1020.
Pair default_pair() {
  Pair p;
  p.a.station = "kvt101";
  p.a.window = "kvt101a1";
  p.a.start = T0 + "00";
  p.b.station = "kvt102";
  p.b.window = "kvt102a1";
  p.b.start = T0 + "00";
  p.b.latitude = "-10.0";
  p.b.utm_north = "1111111";
  p.da = tsfix::ramp(20);
  p.db = tsfix::ramp(20, 1000.0f);
  return p;
}

// Writes both inputs and creates mix001, the output station's directory, which the program expects
// to exist. It then writes windows.kvt. An empty db gives both windows 13:00:00-13:00:19 with 5
// channels, instruments 27 and 31.
void write(const TempDir& dir, const Pair& p, std::string db = "") {
  tsfix::write_ts(dir.path(), p.a, p.da);
  tsfix::write_ts(dir.path(), p.b, p.db);
  std::filesystem::create_directories(dir / "mix001");
  if (db.empty())
    db = tsfix::winrec(p.a.window, 27, 5, T0 + "00", T0 + "19") +
         tsfix::winrec(p.b.window, 31, 5, T0 + "00", T0 + "19");
  mttest::write_file(dir / "windows.kvt", db);
}

// Answers up to the windows database; then the event and the map.
std::string answers(const std::string& event, const std::string& map) {
  // The leading blank line takes the default print level. Then come the two windows, the output
  // station mix001, and "b" (BINARY) for each input's form question. The event is a start line and
  // an end line; the map is a channel count followed by one file-and-channel code per channel.
  return "\nkvt101a1\nkvt102a1\nmix001\nb\nb\n" + event + map;
}

// The output's path is the station directory, then the station name with run code cb.
std::filesystem::path output_of(const TempDir& dir) { return dir / "mix001" / "mix001cb.ts"; }

const std::string kOldOutput = "bytes of an earlier run's output\n";

// A run that stops before its output is opened, made twice: over an output an earlier
// run left, which must stay byte for byte, and without one, which must not appear.
// Returns the result of the first run; both must end alike.
template <class Project>
mttest::RunResult stops_before_output(Project make_project, const std::string& in, int status) {
  // Each run gets its own project, so neither run sees the other's files. Only `over` gets the
  // earlier output before its run.
  TempDir over, fresh;
  make_project(over);
  make_project(fresh);
  mttest::write_file(output_of(over), kOldOutput);
  const auto r = run_program("chanmixer", {}, in, over.str());
  const auto r_fresh = run_program("chanmixer", {}, in, fresh.str());
  EXPECT_EQ(r.status, status) << r.out << r.err;
  EXPECT_EQ(r_fresh.status, status);
  // Identical consoles show that an existing output changes nothing up to the stop.
  EXPECT_EQ(r_fresh.out, r.out);
  EXPECT_EQ(read_file(output_of(over)), kOldOutput);
  EXPECT_FALSE(std::filesystem::exists(output_of(fresh)));
  // The run must stop before the output is even announced, not just before data is written.
  EXPECT_EQ(r.out.find("Opening output file:"), std::string::npos) << r.out;
  return r;
}

// The output of an event: its header times, its number of records and its first one.
void expect_event_output(const TempDir& dir, const std::string& start, const std::string& end,
                         std::size_t records, const std::vector<float>& first) {
  // Reads the binary ts output back, header values and data records.
  const auto out = tsfix::read_binary_ts(output_of(dir));
  EXPECT_EQ(out.value("STARTTIME"), start);
  EXPECT_EQ(out.value("ENDTIME"), end);
  ASSERT_EQ(out.data.size(), records);
  // With no record there is no first one to compare.
  if (records > 0) {
    EXPECT_EQ(out.data[0], first);
  }
}

TEST(Chanmixer, DefaultEventAndMappingCodes) {
  TempDir dir;
  write(dir, default_pair());
  const auto r = run_program("chanmixer", {}, answers("\n\n", "3\n11\n23\n5\n"), dir.str());
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "Done.\r\n");
  const auto out = tsfix::read_binary_ts(dir / "mix001" / "mix001cb.ts");
  // The windows run 00 to 19, but the end second is excluded, so 20 samples give 19 records.
  ASSERT_EQ(out.data.size(), 19u);  // 19 s at 1 Hz
  EXPECT_EQ(out.data[0], std::vector<float>({0, 1020, 1040}));
  EXPECT_EQ(out.data[18], std::vector<float>({18, 1038, 1058}));
  EXPECT_EQ(out.value("INSTRUMENT"), "927");
  EXPECT_EQ(out.value("NCHAN"), "3");
  EXPECT_EQ(out.value("CHAN_1"), "HX");
  EXPECT_EQ(out.value("CHAN_2"), "HZ");
  EXPECT_EQ(out.value("CHAN_3"), "EY");
  EXPECT_EQ(out.value("BASELINE_2"), "300.0000");
  // File 2's latitude is -10.0, so this value proves the position comes from file 1.
  EXPECT_EQ(out.value("LATITUDE"), "52.50000");  // first file
  EXPECT_EQ(out.value("UTM_NORTH"), "5820000");  // first file, like the co-ordinates
  EXPECT_EQ(out.value("STATION"), "mix001");
  EXPECT_EQ(out.value("STARTTIME"), T0 + "00");
  EXPECT_EQ(out.value("ENDTIME"), T0 + "19");
  EXPECT_TRUE(out.has_comment("# No. of channels in output file:            3"));
  EXPECT_TRUE(out.has_comment("# Chosen from file:  11 23  5"));
  EXPECT_TRUE(out.has_comment("# Comment block from File 2: kvt102a1"));
  EXPECT_NE(r.out.find("Duration (dddd/hh/mm) : 0000/00/00"), std::string::npos);
  EXPECT_TRUE(tsfix::shows(r.out, "  Number of points written:           19"));
  // The output opens after the last question, the mapping of channel 3.
  EXPECT_NE(r.out.find("Give mapping file for channel 3 >Opening output file: mix001cb\r\n"),
            std::string::npos)
      << r.out;
}

// Each case gives file 2 its own start in both its data and the database, then answers an event
// start and end. Maps 12 and 22 pick channel 2 of each file, so a first record of {10 + second of
// file 1, 1010 + samples into file 2} places both files. In "before file 2 only", 02 is moved to
// file 2's start 05: file 1 skips 5, and 05..09 gives 4 records, {15, 1010}.
TEST(Chanmixer, EventStartBeforeAWindowStartIsMovedToTheLaterStart) {
  struct Case {
    const char* name;
    std::string start2;        // file 2's first sample and database start
    std::string event, end;    // answers
    std::string moved;         // the line saying so; empty: not moved
    std::string skip1, skip2;  // the positioning lines
    std::string start;         // the output's STARTTIME
    std::size_t records;
    std::vector<float> first;  // channel 2 of file 1, channel 2 of file 2
  };
  const std::vector<Case> cases = {
      {"before file 2 only",
       "05",
       T0 + "02",
       T0 + "09",
       " Event start moved to the later window start: 2004-07-20 13:00:05",
       " Skipping           5   data for File 1",
       " No data skipping for File 2",
       T0 + "05",
       4,
       {15, 1010}},
      {"before both",
       "00",
       "2004-07-20 12:59:58",
       T0 + "03",
       " Event start moved to the later window start: 2004-07-20 13:00:00",
       " No data skipping for File 1",
       " No data skipping for File 2",
       T0 + "00",
       3,
       {10, 1010}},
      // A century before is before, not (wrapped) after.
      {"a century before",
       "05",
       "1899-07-20 13:00:02",
       T0 + "09",
       " Event start moved to the later window start: 2004-07-20 13:00:05",
       " Skipping           5   data for File 1",
       " No data skipping for File 2",
       T0 + "05",
       4,
       {15, 1010}},
      {"after both",
       "05",
       T0 + "07",
       T0 + "10",
       "",
       " Skipping           7   data for File 1",
       " Skipping           2   data for File 2",
       T0 + "07",
       3,
       {17, 1012}},
  };
  // Every case builds a fresh project, because a run may change the files it uses.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Pair p = default_pair();
    p.b.start = T0 + c.start2;
    write(dir, p,
          tsfix::winrec(p.a.window, 27, 5, T0 + "00", T0 + "19") +
              tsfix::winrec(p.b.window, 31, 5, T0 + c.start2, T0 + "19"));
    const auto r = run_program("chanmixer", {},
                               answers(c.event + "\n" + c.end + "\n", "2\n12\n22\n"), dir.str());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The move is reported exactly once when expected, and never otherwise.
    EXPECT_EQ(tstest::count_of(r.out, "Event start moved"), c.moved.empty() ? 0u : 1u) << r.out;
    if (!c.moved.empty()) {
      EXPECT_TRUE(tsfix::shows(r.out, c.moved)) << r.out;
    }
    EXPECT_TRUE(tsfix::shows(r.out, c.skip1)) << r.out;
    EXPECT_TRUE(tsfix::shows(r.out, c.skip2)) << r.out;
    expect_event_output(dir, c.start, c.end, c.records, c.first);
  }
}

TEST(Chanmixer, EventEndBeforeItsStartIsAskedAgain) {
  TempDir dir;
  write(dir, default_pair());
  const auto r = run_program(
      "chanmixer", {}, answers(T0 + "10\n" + T0 + "05\n" + T0 + "12\n", "1\n11\n"), dir.str());
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(
      tsfix::shows(r.out, " Event end is before the event start 2004-07-20 13:00:10: try again"))
      << r.out;
  // The end prompt appears twice, once for the refused answer and once for the accepted one.
  EXPECT_EQ(tstest::count_of(r.out, "Give the required event end   time >yyyy-mm-dd hh:mm:ss\r\n"),
            2u);
  EXPECT_TRUE(tsfix::has_line(r.out, " Total number of data requested:           2"));
  expect_event_output(dir, T0 + "10", T0 + "12", 2, {10});
}

// The default event is the common span of the two windows: the later start and the
// earlier end. Each file's samples encode their second (file 1: the second, file 2:
// 1000 + the second) and run from the window's start to its end, so every output
// record must pair the samples of one and the same second.
TEST(Chanmixer, DefaultEventIsTheCommonSpanToTheSecond) {
  struct Case {
    int start1, end1, start2, end2;  // seconds after 13:00:00 in the database and data
    int event_start, event_end;      // the common span, worked by hand
    std::string skip1, skip2;
  };
  // Example: file 2 starting at 1 makes the event start at 1, so file 1 skips one sample while
  // file 2 starts at its first. The later cases move an end instead, and no file skips.
  const std::vector<Case> cases = {
      {0, 19, 0, 19, 0, 19, " No data skipping for File 1", " No data skipping for File 2"},
      {0, 19, 1, 19, 1, 19, " Skipping           1   data for File 1",
       " No data skipping for File 2"},
      {0, 19, 2, 19, 2, 19, " Skipping           2   data for File 1",
       " No data skipping for File 2"},
      {1, 19, 0, 19, 1, 19, " No data skipping for File 1",
       " Skipping           1   data for File 2"},
      {2, 19, 0, 19, 2, 19, " No data skipping for File 1",
       " Skipping           2   data for File 2"},
      {0, 19, 0, 18, 0, 18, " No data skipping for File 1", " No data skipping for File 2"},
      {0, 18, 0, 19, 0, 18, " No data skipping for File 1", " No data skipping for File 2"},
      {0, 19, 0, 17, 0, 17, " No data skipping for File 1", " No data skipping for File 2"},
      {0, 17, 0, 19, 0, 17, " No data skipping for File 1", " No data skipping for File 2"},
  };
  // Formats a second after 13:00:00 with two digits, e.g. at(5) is "2004-07-20 13:00:05".
  const auto at = [](int second) { return T0 + (second < 10 ? "0" : "") + std::to_string(second); };
  for (const Case& c : cases) {
    SCOPED_TRACE("file 1 " + at(c.start1) + "-" + at(c.end1) + ", file 2 " + at(c.start2) + "-" +
                 at(c.end2));
    TempDir dir;
    Pair p = default_pair();
    p.a.start = at(c.start1);
    p.b.start = at(c.start2);
    // Each ramp holds end - start + 1 samples based at the start, so every sample's value is its
    // own second (plus 1000 in file 2).
    p.da = tsfix::ramp(c.end1 - c.start1 + 1, static_cast<float>(c.start1));
    p.db = tsfix::ramp(c.end2 - c.start2 + 1, 1000.0f + static_cast<float>(c.start2));
    write(dir, p,
          tsfix::winrec(p.a.window, 27, 5, at(c.start1), at(c.end1)) +
              tsfix::winrec(p.b.window, 31, 5, at(c.start2), at(c.end2)));
    // The defaults of both event questions; output channels: HX of file 1, HX of file 2.
    const auto r = run_program("chanmixer", {}, answers("\n\n", "2\n11\n21\n"), dir.str());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "Done.\r\n");
    EXPECT_TRUE(tsfix::shows(r.out, c.skip1)) << r.out;
    EXPECT_TRUE(tsfix::shows(r.out, c.skip2)) << r.out;
    // At 1 Hz the event holds one record per second from its start, its end excluded.
    const int records = c.event_end - c.event_start;
    const auto first = static_cast<float>(c.event_start);
    const auto last = static_cast<float>(c.event_end - 1);
    expect_event_output(dir, at(c.event_start), at(c.event_end), static_cast<std::size_t>(records),
                        {first, 1000.0f + first});
    const auto out = tsfix::read_binary_ts(output_of(dir));
    ASSERT_FALSE(out.data.empty());
    // The last record pairs second end - 1 of both files, which proves the output neither runs
    // past nor stops short of the span's end.
    EXPECT_EQ(out.data.back(), std::vector<float>({last, 1000.0f + last}));
  }
}

// An event that ends where it starts is an event of no record, not a refused answer.
TEST(Chanmixer, EventEndAtItsStartWritesNoRecord) {
  TempDir dir;
  write(dir, default_pair());
  // Start and end are both 13:00:05.
  const auto r =
      run_program("chanmixer", {}, answers(T0 + "05\n" + T0 + "05\n", "1\n11\n"), dir.str());
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "Done.\r\n");
  EXPECT_EQ(r.out.find("try again"), std::string::npos) << r.out;
  EXPECT_TRUE(tsfix::shows(r.out, "Duration (dddd/hh/mm) : 0000/00/00")) << r.out;
  EXPECT_TRUE(tsfix::has_line(r.out, " Total number of data requested:           0"));
  EXPECT_TRUE(tsfix::has_line(r.out, "  Number of points written:            0"));
  // Both header times hold the same second, and the file holds a header with no data record.
  expect_event_output(dir, T0 + "05", T0 + "05", 0, {});
}

// A start after the common span would give records of neither window: the question
// comes again, offering the later window start again.
TEST(Chanmixer, EventStartAfterTheCommonSpanIsAskedAgain) {
  // 13:00:20 is one second past the common end 13:00:19. The second answer lies a century later,
  // which must count as after, not wrap.
  for (const std::string& refused : {T0 + "20", std::string("2104-07-20 13:00:05")}) {
    SCOPED_TRACE(refused);
    TempDir dir;
    write(dir, default_pair());
    const auto r = run_program(
        "chanmixer", {}, answers(refused + "\n" + T0 + "10\n" + T0 + "12\n", "1\n11\n"), dir.str());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(tsfix::shows(
        r.out, " Event start is after the end of the common span 2004-07-20 13:00:19: try again"))
        << r.out;
    EXPECT_EQ(
        tstest::count_of(r.out, "Give the required event start time >yyyy-mm-dd hh:mm:ss\r\n"), 2u);
    // The refused answer leaves the default at the later window start, shown both times.
    EXPECT_EQ(tstest::count_of(r.out, "  [default: 2004-07-20 13:00:00 ] >"), 2u) << r.out;
    EXPECT_EQ(tstest::count_of(r.out, "Event start moved"), 0u);
    EXPECT_TRUE(tsfix::has_line(r.out, " Total number of data requested:           2"));
    expect_event_output(dir, T0 + "10", T0 + "12", 2, {10});
  }
}

// A count of records beyond what 32 bits hold ends the run before the output is opened.
TEST(Chanmixer, CountsBeyondThirtyTwoBitsEndTheRunBeforeTheOutput) {
  // 2004-07-20 13:00:00 to 2104-07-20 13:00:00: 36524 days, 3155673600 s at 1 Hz, a
  // float exactly. From 1904-07-20 12:57:52 to 2004-07-20 13:00:00: 36525 days (25 leap
  // days, 1908 to 2004) and 128 s, 3155760128 s, a float exactly too.
  struct Case {
    const char* name;
    std::string start1;  // window 1's start in the database
    std::string end;     // the event end answered
    std::string line;
  };
  // Both counts lie between 2147483647 and 4294967296, so they overflow a signed 32-bit count
  // only. In the second case the blank end answer takes the default end, and file 1, whose window
  // starts in 1904, must skip up to the event start 13:00:00.
  const std::vector<Case> cases = {
      {"records requested", T0 + "00", "2104-07-20 13:00:00",
       " FATAL ERROR: kvt102/kvt102a1.ts: records requested 3155673600 does not fit a 32-bit "
       "count"},
      {"records to skip", "1904-07-20 12:57:52", "",
       " FATAL ERROR: kvt101/kvt101a1.ts: records to skip 3155760128 does not fit a 32-bit "
       "count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto project = [&](const TempDir& dir) {
      const Pair p = default_pair();
      write(dir, p,
            tsfix::winrec(p.a.window, 27, 5, c.start1, T0 + "19") +
                tsfix::winrec(p.b.window, 31, 5, T0 + "00", T0 + "19"));
    };
    const auto r = stops_before_output(project, answers("\n" + c.end + "\n", "1\n11\n"), 1);
    EXPECT_TRUE(tsfix::shows(r.out, c.line)) << r.out;
    // Status 1 with nothing on stderr: the refusal is a reported end, not a runtime error.
    EXPECT_EQ(r.err, std::string());
  }
}

TEST(Chanmixer, WindowsWithoutACommonSpanEndTheRunBeforeTheEvent) {
  // Each window lasts 19 s from its start; the later one is the second, then the first.
  const auto end_of = [](const std::string& start) { return start.substr(0, 17) + "19"; };
  const auto span = [&](const std::string& window, const std::string& start) {
    return window + " (" + start + "-" + end_of(start) + ")";
  };
  struct Case {
    std::string start1, start2;
  };
  // The windows lie an hour apart, with file 1's first and then file 2's first, so both orders are
  // covered.
  for (const Case& c :
       {Case{T0 + "00", "2004-07-20 14:00:00"}, Case{"2004-07-20 14:00:00", T0 + "00"}}) {
    SCOPED_TRACE(c.start1);
    const auto project = [&](const TempDir& dir) {
      Pair p = default_pair();
      p.a.start = c.start1;
      p.b.start = c.start2;
      write(dir, p,
            tsfix::winrec(p.a.window, 27, 5, c.start1, end_of(c.start1)) +
                tsfix::winrec(p.b.window, 31, 5, c.start2, end_of(c.start2)));
    };
    const auto r = stops_before_output(project, answers("\n\n", "1\n11\n"), 1);
    EXPECT_TRUE(tsfix::has_line(r.out, " FATAL ERROR: windows " + span("kvt101a1", c.start1) +
                                           " and " + span("kvt102a1", c.start2) +
                                           " have no common span"))
        << r.out;
    // The run ends before the event is ever asked.
    EXPECT_EQ(r.out.find("Give the required event start time"), std::string::npos);
    EXPECT_EQ(r.err, std::string());
  }
}

TEST(Chanmixer, TimeAnswersAreKeptInTheLibraryForm) {
  struct Case {
    std::string start, end;  // as typed
  };
  // Tab, T, slash and dot separators are each accepted.
  for (const Case& c : {Case{"2004-07-20\t13:00:02", "2004-07-20\t13:00:06"},
                        Case{"2004-07-20T13:00:02", "2004-07-20T13:00:06"},
                        Case{"2004/07/20 13.00.02", "2004/07/20 13.00.06"}}) {
    SCOPED_TRACE(c.start);
    TempDir dir;
    write(dir, default_pair());
    // Print level 2 is answered, and at that level the stime and etime echoes appear.
    const auto r = run_program(
        "chanmixer", {},
        "2\nkvt101a1\nkvt102a1\nmix001\nb\nb\n" + c.start + "\n" + c.end + "\n1\n11\n", dir.str());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The echoes show the answers as typed.
    EXPECT_TRUE(tsfix::has_line(r.out, " stime=" + c.start)) << r.out;
    EXPECT_TRUE(tsfix::has_line(r.out, " etime=" + c.end)) << r.out;
    EXPECT_TRUE(tsfix::shows(r.out, " Skipping           2   data for File 1"));
    // The event 02..06 gives 4 records, and the output header holds the library form "yyyy-mm-dd
    // hh:mm:ss".
    expect_event_output(dir, T0 + "02", T0 + "06", 4, {2});
  }
}

TEST(Chanmixer, AnswersRunningOutBeforeTheDataLeaveTheOutputAsItWas) {
  // Print level, windows, station, forms, event start and end, channel count, maps:
  // the answers end before each of them in turn.
  const std::vector<std::string> all = {"",        "kvt101a1", "kvt102a1", "mix001", "b", "b",
                                        T0 + "02", T0 + "06",  "2",        "11",     "21"};
  // `given` runs 0 to 10, so the last map answer is never supplied, and every question from the
  // print level on is the one that hits end of input.
  for (std::size_t given = 0; given < all.size(); ++given) {
    SCOPED_TRACE(given);
    const std::vector<std::string> some(all.begin(), all.begin() + std::ptrdiff_t(given));
    const auto r = stops_before_output([](const TempDir& dir) { write(dir, default_pair()); },
                                       mttest::answer_lines(some), 24);
    // Status 24 and stdin's end-of-file report on stderr. stops_before_output also checks that the
    // output is untouched.
    EXPECT_EQ(r.err, "chanmixer: severe (24): end-of-file during read, unit -4, file stdin\r\n");
  }
}

TEST(Chanmixer, MarkerBands) {
  TempDir dir;
  Pair p = default_pair();
  p.b.mis_data = "-999.0";
  // File 1 keeps the default 1e32 marker. 0.995e32 is expected to be written as the marker 1.0e32,
  // while 1.02e32 is expected to pass unchanged.
  p.da[0][0] = 0.995e32f;
  p.da[0][1] = 1.02e32f;
  // File 2's first value equals its own marker -999, and the output is expected to keep it as
  // -999.
  p.db[0][0] = -999.0f;
  write(dir, p);
  const auto r = run_program("chanmixer", {}, answers("\n\n", "3\n11\n12\n21\n"), dir.str());
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(tsfix::shows(r.out, " Missing data markers are not the same:"));
  const auto out = tsfix::read_binary_ts(dir / "mix001" / "mix001cb.ts");
  ASSERT_FALSE(out.data.empty());
  EXPECT_EQ(out.data[0], std::vector<float>({1.0e32f, 1.02e32f, -999.0f}));
  EXPECT_EQ(out.value("MIS_DATA"), "1.0000000E+32");
}

TEST(Chanmixer, RatesInSecondsAndHertzAgreeDifferentRatesFail) {
  TempDir dir;
  Pair p = default_pair();
  // DELTA_T 1 in Hz is the same rate as file 1's 1 s, so the first run succeeds.
  p.b.tunits = "Hz";
  write(dir, p);
  EXPECT_EQ(run_program("chanmixer", {}, answers("\n\n", "1\n11\n"), dir.str()).status, 0);

  TempDir dir2;
  // 2 Hz against file 1's 1 Hz must end the run with status 1 and no output.
  p.b.delta = "2.0";
  write(dir2, p);
  const auto r = run_program("chanmixer", {}, answers("\n\n", "1\n11\n"), dir2.str());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(tsfix::shows(r.out, " Sampling rates differ between the two data files")) << r.out;
  EXPECT_FALSE(std::filesystem::exists(output_of(dir2)));
}

TEST(Chanmixer, WindowsFileAskedAgainAndMapAnswersRefused) {
  TempDir dir;
  Pair p = default_pair();
  write(dir, p);
  // Renaming the database makes opening the default windows.kvt fail, so windows.other is answered
  // at the re-entry.
  std::filesystem::rename(dir / "windows.kvt", dir / "windows.other");
  // The answers hold each refusal and its retry. Month 13 is refused and the defaults follow. A
  // count of 7 is refused, then 2. Code 16 (channel 6 of file 1) is refused, then 11, then 25. The
  // first record is {0, 1040}: file 2's channel 5 at sample 0 is 1000 + 40.
  const auto r = run_program("chanmixer", {},
                             "\nkvt101a1\nkvt102a1\nmix001\nb\nb\nwindows.other\n2004-13-20 "
                             "13:00:00\n\n\n7\n2\n16\n11\n25\n",
                             dir.str());
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(tsfix::shows(r.out, " Error opening WINDOWS file, re-enter"));
  EXPECT_NE(r.out.find(" Give the project windows file  [default: windows.kvt ] >"),
            std::string::npos);
  // A month of 13: chktim's line, and the start question again.
  EXPECT_TRUE(tsfix::shows(r.out, " Invalid month: 13  Try again."));
  EXPECT_EQ(tstest::count_of(r.out, "Give the required event start time >yyyy-mm-dd hh:mm:ss\r\n"),
            2u);
  EXPECT_NE(r.out.find("The output holds 1 to 5 channels: try again"), std::string::npos);
  EXPECT_NE(r.out.find("is not a channel of file"), std::string::npos);
  const auto out = tsfix::read_binary_ts(dir / "mix001" / "mix001cb.ts");
  ASSERT_FALSE(out.data.empty());
  EXPECT_EQ(out.data[0], std::vector<float>({0, 1040}));
}

TEST(Chanmixer, WindowsTheDatabaseCannotDescribeEndTheProgram) {
  const Pair p = default_pair();
  struct Case {
    std::string db;
    int nchan2;  // NCHAN of the second file
    std::string line;
  };
  // The cases: file 2's window missing from the database, the database giving it 6 channels, and
  // its header NCHAN 3 against the database's 5.
  const std::vector<Case> cases = {
      {tsfix::winrec(p.a.window, 27, 5, T0 + "00", T0 + "19"), 5,
       " Window kvt102a1 is not in the windows database: its times are unknown"},
      {tsfix::winrec(p.a.window, 27, 5, T0 + "00", T0 + "19") +
           tsfix::winrec(p.b.window, 27, 6, T0 + "00", T0 + "19"),
       5, " Window kvt102a1 has           6 channels in the database: 1 to 5 allowed"},
      {tsfix::winrec(p.a.window, 27, 5, T0 + "00", T0 + "19") +
           tsfix::winrec(p.b.window, 27, 5, T0 + "00", T0 + "19"),
       3, " File           2 NCHAN           3 differs from the database count           5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TempDir dir;
    // Only file 2's header NCHAN changes; the database lines come from the case.
    Pair q = p;
    q.b.nchan = c.nchan2;
    write(dir, q, c.db);
    const auto r = run_program("chanmixer", {}, answers("\n\n", "1\n11\n"), dir.str());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(tsfix::shows(r.out, c.line)) << r.out;
    EXPECT_EQ(r.err, std::string());
    EXPECT_FALSE(std::filesystem::exists(output_of(dir)));
  }
}

TEST(Chanmixer, OutputOverAnInputIsAskedAgain) {
  // Output station kvt101 with run code cb is no input; kvt101 + cb is fine, but a
  // first window kvt101cb would be overwritten: the question is asked again.
  TempDir dir2;
  Pair q = default_pair();
  // The first input window carries run code cb, which is the run code the output takes. With
  // station kvt101, the output path would be this input.
  q.a.window = "kvt101cb";
  write(dir2, q,
        tsfix::winrec(q.a.window, 27, 5, T0 + "00", T0 + "19") +
            tsfix::winrec(q.b.window, 27, 5, T0 + "00", T0 + "19"));
  const auto r2 = run_program(
      "chanmixer", {}, "\nkvt101cb\nkvt102a1\nkvt101\nmix001\nb\nb\n\n\n1\n11\n", dir2.str());
  ASSERT_EQ(r2.status, 0) << r2.out << r2.err;
  EXPECT_NE(r2.out.find("is one of the input windows"), std::string::npos);
  // The input keeps all 20 of its records: it was never opened for output.
  EXPECT_EQ(tsfix::read_binary_ts(dir2 / "kvt101" / "kvt101cb.ts").data.size(), 20u);

  // An output station without directory: ts_open asks for a name after the last
  // question, and the first input's window typed there is refused too; the station
  // question comes again.
  TempDir dir3;
  write(dir3, default_pair());
  const std::string before = read_file(dir3 / "kvt101" / "kvt101a1.ts");
  // Station nosuch has no directory. The name then asked for is answered kvt101a1, the first
  // input, which is refused; the station question comes again and mix001 is answered.
  const auto r3 =
      run_program("chanmixer", {},
                  "\nkvt101a1\nkvt102a1\nnosuch\nb\nb\n\n\n1\n11\nkvt101a1\nmix001\n", dir3.str());
  ASSERT_EQ(r3.status, 0) << r3.out << r3.err;
  EXPECT_TRUE(tsfix::shows(
      r3.out,
      " Output file kvt101/kvt101a1.ts is the same file as kvt101/kvt101a1.ts: give another "
      "output station"));
  // The input named as output is byte for byte as before.
  EXPECT_EQ(read_file(dir3 / "kvt101" / "kvt101a1.ts"), before);
  EXPECT_EQ(tsfix::read_binary_ts(dir3 / "mix001" / "mix001cb.ts").data.size(), 19u);
}

TEST(Chanmixer, LongEventEndsAtTheEndOfFileOne) {
  TempDir dir;
  Pair p = default_pair();
  // Both windows claim data until 2004-07-22, yet each file holds only 20 samples.
  write(dir, p,
        tsfix::winrec(p.a.window, 27, 5, T0 + "00", "2004-07-22 00:00:00") +
            tsfix::winrec(p.b.window, 27, 5, T0 + "00", "2004-07-22 00:00:00"));
  // One day, 2 hours and 30 minutes at 1 Hz; file 1 holds 20 records.
  const auto r =
      run_program("chanmixer", {}, answers("\n2004-07-21 15:30:00\n", "1\n21\n"), dir.str());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(tsfix::shows(r.out, "Duration (dddd/hh/mm) : 0001/02/30"));
  EXPECT_TRUE(tsfix::has_line(r.out, " Total number of data requested:       95400"));
  EXPECT_TRUE(tsfix::has_line(r.out, " EOF of File 1"));
  EXPECT_EQ(r.err, std::string());
  const auto out = tsfix::read_binary_ts(dir / "mix001" / "mix001cb.ts");
  // Map 21 is file 2's channel 1, so the 20th record is 1000 + 19.
  ASSERT_EQ(out.data.size(), 20u);  // what was written before the end stays
  EXPECT_EQ(out.data[19], std::vector<float>({1019}));
}

TEST(Chanmixer, AsciiInputIsReadInItsOwnFormAtPrintLevelMinusOne) {
  TempDir dir;
  Pair p = default_pair();
  // File 2 is written as ASCII with its own comment, and its form answer below is "a".
  p.b.ascii = true;
  p.b.comments = {"# ascii file"};
  write(dir, p);
  // Print level -1: no questions shown, the mapping questions still are.
  const auto r =
      run_program("chanmixer", {"-1"},
                  "\nkvt101a1\nkvt102a1\nmix001\nb\na\n" + T0 + "04\n\n2\n24\n13\n", dir.str());
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("Give first window"), std::string::npos);
  EXPECT_NE(r.out.find("Give mapping file for channel 1 >Give mapping file for channel 2 >"),
            std::string::npos);
  EXPECT_TRUE(tsfix::shows(r.out, " Skipping           4   data for File 2"));
  const auto out = tsfix::read_binary_ts(dir / "mix001" / "mix001cb.ts");
  ASSERT_EQ(out.data.size(), 15u);
  EXPECT_EQ(out.data[0], std::vector<float>({1034, 24}));
  EXPECT_EQ(out.data[14], std::vector<float>({1048, 38}));
  // The output is binary whatever the inputs' forms.
  EXPECT_EQ(out.value("FORM"), "BINARY");
  EXPECT_EQ(out.value("FORMAT"), "UNFORMATTED");
  EXPECT_TRUE(out.has_comment("# ascii file"));
  EXPECT_TRUE(out.has_comment("# Comment block from File 2: kvt102a1"));
  EXPECT_EQ(out.value("CHAN_1"), "EX");
  EXPECT_EQ(out.value("BASELINE_2"), "300.0000");  // channel 3 of file 1
  EXPECT_EQ(out.value("LATITUDE"), "52.50000");
}

TEST(Chanmixer, LevelThreeShowsTheValuesAsRead) {
  TempDir dir;
  Pair p = default_pair();
  p.a.mis_data = "1000.0";
  p.da[0][0] = 1005.0f;  // inside file 1's band (990, 1010)
  write(dir, p);
  // Print level 3, given as an argument, shows each sample as read, before the marker band
  // applies.
  const auto r = run_program("chanmixer", {"3"}, answers("\n\n", "1\n11\n"), dir.str());
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // The raw 1005 is shown as read, five values wrapped after four.
  EXPECT_NE(
      r.out.find(" Input dat1  =>   1005.000       10.00000       20.00000       30.00000    \r\n"
                 "   40.00000    \r\n"),
      std::string::npos)
      << r.out;
  const auto out = tsfix::read_binary_ts(dir / "mix001" / "mix001cb.ts");
  ASSERT_FALSE(out.data.empty());
  // The value shown as 1005 is written as the marker 1.0E32.
  EXPECT_EQ(out.data[0], std::vector<float>({1.0E32f}));
}

TEST(Chanmixer, UnusableWindowTimesEndTheRunWithoutData) {
  const Pair p = default_pair();
  const std::string line1 = tsfix::winrec(p.a.window, 27, 5, T0 + "00", T0 + "19");
  struct Case {
    std::string line2;
    std::string shown;
  };
  // Hand-written database lines for file 2: an end time cut short, no times at all, and a '?'
  // inside the end time.
  const std::vector<Case> cases = {
      {"kvt102a1 031 5 2004-07-20 13:00:00-2004-07-20 1\r\n",
       " FATAL ERROR: window kvt102a1 end time >2004-07-20 1       < is incomplete"},
      {"kvt102a1 031 5\r\n",
       " FATAL ERROR: window kvt102a1 start time >                   < is blank"},
      {"kvt102a1 031 5 2004-07-20 13:00:00-2004-07-20 13:0?:19\r\n",
       " FATAL ERROR: window kvt102a1 end time >2004-07-20 13:0?:19< is unreadable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    TempDir dir;
    write(dir, p, line1 + c.line2);
    const auto r = run_program("chanmixer", {}, answers("\n\n", "1\n11\n"), dir.str());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(tsfix::shows(r.out, c.shown)) << r.out;
    EXPECT_EQ(r.out.find("Give the required event start time"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(output_of(dir)));
    // The database is left exactly as written.
    EXPECT_EQ(read_file(dir / "windows.kvt"), line1 + c.line2);
  }
}

TEST(Chanmixer, AFileWithSeveralSamplesPerRecordIsRefused) {
  TempDir dir;
  Pair p = default_pair();
  // File 2 is written with three samples to a record.
  p.b.seq_rec = 3;
  write(dir, p);
  const std::string db = read_file(dir / "windows.kvt");
  const auto r = run_program("chanmixer", {}, answers("\n\n", "1\n11\n"), dir.str());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(tsfix::shows(r.out, " FATAL ERROR: kvt102/kvt102a1.ts has SEQ_REC 3")) << r.out;
  EXPECT_TRUE(
      tsfix::has_line(r.out, " Such a window must be converted with one sample per record"));
  EXPECT_EQ(r.err, std::string());
  EXPECT_FALSE(std::filesystem::exists(dir / "mix001" / "mix001cb.ts"));
  // Neither the output nor the windows database is touched.
  EXPECT_EQ(read_file(dir / "windows.kvt"), db);
}

TEST(Chanmixer, AnInputWhoseTimeUnitsOrCountsMeanNothingIsRefused) {
  struct Case {
    const char* name;
    void (*change)(Pair&);
    std::vector<std::string> lines;  // the refusal, after the form question
    // When non-zero, only file 2's header NCHAN is rewritten from 5, so the database count is
    // unchanged.
    int header_nchan2 = 0;           // an NCHAN for file 2's header alone
    std::string drop_key2{};         // a key file 2's block lacks (file 1 has it)
  };
  const std::vector<Case> cases = {
      // Read as Hz, "sec" and DELTA_T 4 would match file 1's 4 Hz.
      {"seconds as sec",
       [](Pair& p) {
         p.a.delta = "0.25";
         p.b.tunits = "sec";
         p.b.delta = "4.0";
       },
       {" Time units not recognised >sec  ", " only \"s\" or \"Hz\" permitted"}},
      {"zero interval",
       [](Pair& p) { p.a.delta = "0.0"; },
       {" FATAL ERROR: kvt101/kvt101a1.ts has DELTA_T 0: it must be a number above 0"}},
      {"negative rate",
       [](Pair& p) {
         p.b.tunits = "Hz";
         p.b.delta = "-1.0";
       },
       {" FATAL ERROR: kvt102/kvt102a1.ts has DELTA_T -1: it must be a number above 0"}},
      {"no channel",
       [](Pair& p) { p.a.nchan = 0; },
       {" FATAL ERROR: kvt101/kvt101a1.ts has NCHAN 0: a ts file holds 1 to 5 channels"}},
      {"six channels",
       [](Pair&) {},
       {" FATAL ERROR: kvt102/kvt102a1.ts has NCHAN 6: a ts file holds 1 to 5 channels"},
       6},
      {"no sample per record",
       [](Pair& p) { p.b.seq_rec = -5; },
       {" FATAL ERROR: kvt102/kvt102a1.ts has SEQ_REC -5: a record holds at least one sample"}},
      {"more samples a second than a count holds",
       [](Pair& p) { p.a.delta = "1e-38"; },
       {" FATAL ERROR: kvt101/kvt101a1.ts has DELTA_T 1e-38: more samples a second than a count "
        "holds"}},
      // The database's times position the files; the file's own start must still be a
      // time.
      {"start of a date only",
       [](Pair& p) { p.b.start = "2004-07-20"; },
       {" FATAL ERROR: kvt102/kvt102a1.ts has STARTTIME >2004-07-20         <: it is "
        "incomplete"}},
      // Keys file 2 lacks are refused, never taken from file 1.
      {"no NCHAN in file 2",
       [](Pair&) {},
       {" FATAL ERROR: kvt102/kvt102a1.ts has NCHAN 0: a ts file holds 1 to 5 channels"},
       0,
       "NCHAN"},
      {"no DELTA_T in file 2",
       [](Pair&) {},
       {" FATAL ERROR: kvt102/kvt102a1.ts has DELTA_T 0: it must be a number above 0"},
       0,
       "DELTA_T"},
      {"no T_UNITS in file 2",
       [](Pair&) {},
       {" Time units not recognised >     ", " only \"s\" or \"Hz\" permitted"},
       0,
       "T_UNITS"},
      {"no STARTTIME in file 2",
       [](Pair&) {},
       {" FATAL ERROR: kvt102/kvt102a1.ts has STARTTIME >                   <: it is blank"},
       0,
       "STARTTIME"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto project = [&](const TempDir& dir) {
      Pair p = default_pair();
      c.change(p);
      write(dir, p);
      const auto file2 = dir / "kvt102" / "kvt102a1.ts";
      // Rewrites file 2's header value after write, so the file and the database disagree with its
      // data.
      if (c.header_nchan2 != 0)
        mttest::write_file(file2, tsfix::with_info(read_file(file2), "NCHAN", "5",
                                                   std::to_string(c.header_nchan2)));
      if (c.drop_key2.empty()) return;
      mttest::write_file(file2, tsfix::without_info(read_file(file2), c.drop_key2));
    };
    const auto r = stops_before_output(project, answers("\n\n", "1\n11\n"), 1);
    for (const std::string& line : c.lines) EXPECT_TRUE(tsfix::shows(r.out, line)) << r.out;
    // Every refusal comes before the files' times are shown, before the event.
    EXPECT_EQ(r.out.find("File 1 start and end times:"), std::string::npos);
    EXPECT_EQ(r.err, std::string());
  }
}

TEST(Chanmixer, AnInputRecordThatCannotBeReadCutsTheOutputBackToNothing) {
  TempDir dir;
  const Pair p = default_pair();
  write(dir, p);
  // File 2's eleventh record holds one value where five are read.
  std::string file2 =
      tsfix::ts_file(p.b, {p.db.begin(), p.db.begin() + 10}) + tstest::float_record({1.0f});
  for (std::size_t k = 11; k < p.db.size(); ++k)
    file2 += tstest::float_record({p.db[k].begin(), p.db[k].end()});
  mttest::write_file(dir / "kvt102" / "kvt102a1.ts", file2);
  // The earlier output is there so the test can show it being replaced, then cut to nothing.
  mttest::write_file(output_of(dir), kOldOutput);
  const auto r = run_program("chanmixer", {}, answers("\n\n", "1\n21\n"), dir.str());
  // Status 67 with the runtime report naming unit 3 and file 2's path.
  EXPECT_EQ(r.status, 67) << r.out << r.err;
  EXPECT_TRUE(r.err.starts_with(
      "chanmixer: severe (67): input statement requires too much data, unit 3, file "))
      << r.err;
  EXPECT_TRUE(r.err.ends_with("/kvt102/kvt102a1.ts\r\n")) << r.err;
  EXPECT_EQ(r.out.find("Number of points written"), std::string::npos);
  // Ten records had been written after the header: none of it stays.
  EXPECT_TRUE(std::filesystem::exists(output_of(dir)));
  EXPECT_EQ(std::filesystem::file_size(output_of(dir)), 0u);
}

TEST(Chanmixer, AFullDiskEndsTheRunWithTheWriteError) {
  if (!mttest::have_full_device()) GTEST_SKIP() << mttest::kNoFullDevice;
  TempDir dir;
  write(dir, default_pair());
  // The output path is a link to /dev/full, so opening succeeds and writing fails.
  std::filesystem::create_symlink("/dev/full", output_of(dir));
  const auto r = run_program("chanmixer", {}, answers("\n\n", "1\n11\n"), dir.str());
  // Status 38 with the report for unit 7, the output.
  EXPECT_EQ(r.status, 38) << r.out << r.err;
  // The report and no "Done.": the output never got whole to the disk.
  EXPECT_TRUE(r.err.starts_with("chanmixer: severe (38): error during write, unit 7, file "))
      << r.err;
  EXPECT_TRUE(r.err.ends_with("/mix001/mix001cb.ts\r\n")) << r.err;
}

// The whole console of a run on two one-channel files, the second starting 2 s later,
// at print levels 0 and 1. Level 1 adds the long banner, the files named, the opens, the
// info summaries (each file's twice: they are read again for the data), the block
// starts, the lookups, the info writer's exit and the skip's entry lines. The output
// opens after the last question.
TEST(Chanmixer, WholeConsoleAtPrintLevelsZeroAndOne) {
  const std::string form_prompt = "Are data in BINARY (b) or ASCII (a)  [default: b ] >";
  // The two lines the level-1 lookup prints for a window, with its instrument and times from the
  // database.
  const auto getwindow = [](const std::string& window, const std::string& instrument,
                            const std::string& start) {
    return " getwindow: entered with window =>" + window +
           "\r\n getwindow: window found =>\r\n window=" + window + "  instrument=" + instrument +
           "  channels=1   Times=" + start + "-2004-07-20 13:00:19\r\n";
  };
  std::string summary1, summary2;
  for (const std::string& l : tsfix::summary_lines(
           {.window = "kvt101a1", .start = T0 + "00", .end = "2004-07-20 14:00:00"}))
    summary1 += l + "\r\n";
  for (const std::string& l : tsfix::summary_lines({.window = "kvt102a1",
                              .start = T0 + "02",
                              .end = "2004-07-20 14:00:00",
                              .latitude = "  -10.00000    ",
                              .utm_north = "     1111111"}))
    summary2 += l + "\r\n";

  for (const int level : {0, 1}) {
    SCOPED_TRACE("print level " + std::to_string(level));
    const bool one = level == 1;
    TempDir dir;
    Pair p = default_pair();
    // One channel per file. File 2 starts at 02 with 18 samples based at 1002, so each of its
    // values is still 1000 + its second.
    p.a.nchan = p.b.nchan = 1;
    p.b.start = T0 + "02";
    p.db = tsfix::ramp(18, 1002.0f);
    write(dir, p,
          tsfix::winrec(p.a.window, 27, 1, T0 + "00", T0 + "19") +
              tsfix::winrec(p.b.window, 31, 1, T0 + "02", T0 + "19"));

    // Each prompt ends at ">" with no newline, and the next output follows on the same line.
    std::string want = "Give print level (-1/0/1/2/3)  [default: 0 ] >";
    if (one)
      want +=
          "  \r\n"
          "  >>>>>>>>>>>>> chanmixer <<<<<<<<<<<<<<<<<\r\n"
          "  \r\n"
          "            version = v5.1\r\n"
          " build date = Mon Mar 8 18:03:30 GMT 2004             \r\n"
          "  \r\n"
          "         SINGLE PRECISION version\r\n"
          "  \r\n" +
          tsfix::kBannerWhereRun +
          "  \r\n"
          " windows and hardware database files are required\r\n"
          " (e.g. windows.abx & hardware.abx) \r\n"
          "  \r\n";
    else want += "  \r\nchanmixer: ver=v5.1   SINGLE precision\r\n  \r\n";
    want +=
        "The FIRST file is the one used for station co-ordinates and declination\r\n"
        "Give first window (extension assumed)  [default: mzp101ss ] >"
        "Give second window (no extension)  [default: kvt101a1 ] >";
    if (one) want += " Data files to open ==>\r\n  file1 =>kvt101a1\r\n  file2 =>kvt102a1\r\n";
    want += "Give output station name (directory MUST exist!)  [default: kvt101 ] >" +
            std::string(" Opening input file for window kvt101a1\r\n") + form_prompt;
    if (one) want += " File opened in UNFORMATTED/BIG_ENDIAN mode=>kvt101/kvt101a1.ts\r\n";
    want += " Opened data file =>" + tstest::pad("kvt101/kvt101a1.ts", 40) + "\r\n";
    if (one) want += summary1 + " block start time=2004-07-20 13:00:00\r\n";
    want += " Opening input file for window kvt102a1\r\n" + form_prompt;
    if (one)
      want += " File opened in UNFORMATTED/BIG_ENDIAN mode=>kvt102/kvt102a1.ts\r\n" + summary2 +
              " block start time=2004-07-20 13:00:02\r\n" +
              getwindow("kvt101a1", " 27", T0 + "00") + getwindow("kvt102a1", " 31", T0 + "02");
    // The event: the later start and the earlier end, 17 s at 1 Hz.
    want +=
        " File 1 start and end times:2004-07-20 13:00:00-2004-07-20 13:00:19\r\n"
        " File 2 start and end times:2004-07-20 13:00:02-2004-07-20 13:00:19\r\n"
        "Give the required event start time >yyyy-mm-dd hh:mm:ss\r\n"
        "   [default: 2004-07-20 13:00:02 ] >"
        "Give the required event end   time >yyyy-mm-dd hh:mm:ss\r\n"
        "   [default: 2004-07-20 13:00:19 ] >"
        "Duration (dddd/hh/mm) : 0000/00/00\r\n"
        " Total number of data requested:          17\r\n"
        " Co-ordinates of acquisition ==>\r\n"
        " File 1: Channel:           1    azimuth =  0.0000000E+00\r\n"
        " File 2: Channel:           1    azimuth =  0.0000000E+00\r\n"
        "No. of output channels  [default: 1 ] >"
        " You will now be asked for the mapping of each output channel\r\n"
        " Answers should be a two-digit integer with 1st digit for file number, 2nd digit\r\n"
        "  for channel\r\n"
        "  e.g.,   23   = file 2, channel 3\r\n"
        "Give mapping file for channel 1 >Give mapping file for channel 2 >"
        "Opening output file: mix001cb\r\n";
    if (one)
      want += " File opened in UNFORMATTED/BIG_ENDIAN mode=>mix001/mix001cb.ts\r\n" + summary1 +
              summary2 + " ts_wrtinfo: exiting\r\n";
    // The event starts at file 2's start 02, so file 1 alone skips 2 samples.
    want += " Skipping           2   data for File 1\r\n";
    if (one)
      want +=
          " ts_skip entered with:\r\n"
          " ind    =           4\r\n"
          " nskip  =           2\r\n"
          " form   =  BINARY\r\n";
    want +=
        " No data skipping for File 2\r\n"
        "  Number of points written:           17\r\n";

    const auto r = run_program("chanmixer", {},
                               std::to_string(level) + answers("\n\n", "2\n11\n21\n"), dir.str());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "Done.\r\n");
    tsfix::expect_same_lines(r.out, want);
    const auto out = tsfix::read_binary_ts(output_of(dir));
    ASSERT_EQ(out.data.size(), 17u);
    // 02..19 gives 17 records, the first pairing second 2 of both files.
    EXPECT_EQ(out.data[0], std::vector<float>({2, 1002}));
  }
}

}  // namespace
