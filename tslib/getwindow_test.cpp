// getwindow: the first line naming the window, the lines it passes over, the old
// layout, and what it tells the console at each print level.
#include "tslib/getwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <sstream>
#include <string>

#include "common/io/units.h"
#include "common/printlevel.h"
#include "support/child.h"
#include "support/run_program.h"

namespace {

constexpr int kUnit = 3;

const std::string kDatabase =
    "# kvt101a2 099 1 2000-01-01 00:00:00-2000-01-01 00:00:01 commented out\r\n"
    " kvt101a2 098 1 2000-01-01 00:00:00-2000-01-01 00:00:01 indented\r\n"
    "\r\n"
    "kvt101a1 027 5 2004-07-20 12:00:00-2004-07-20 12:59:59 1.000000\r\n"
    "kvt101a2 027 5 2004-07-20 13:00:00-2004-07-20 13:00:09 1.000000\r\n"
    "kvt101a2 031 3 2004-07-21 13:00:00-2004-07-21 13:00:09 1.000000\r\n"
    "kvt101a3 007 3 0407201317-0407201417\r\n";

std::string text(const std::array<char, 19>& t) { return std::string(t.data(), t.size()); }

struct Lookup {
  std::int32_t instrument = 0;
  std::int32_t nchan = -1;
  std::array<char, 19> stime{};
  std::array<char, 19> etime{};
  std::string out;  // what the console got
};

// Looks the window up at the print level in a child, on kDatabase.
Lookup look_up(const mttest::TempDir& dir, const std::string& window, int iprint) {
  mttest::write_file(dir / "windows.kvt", kDatabase);
  Lookup l;
  l.stime.fill('s');
  l.etime.fill('e');
  // The child hands its results back in a file.
  const auto results = dir / "results";
  const auto r = mttest::run_child([&] {
    prtlvl.iprint = iprint;
    io::open(kUnit, (dir / "windows.kvt").string(), io::OpenSpec::to_read(io::Form::text),
             io::Takes::neither);
    getwindow(kUnit, window, l.instrument, l.nchan, l.stime, l.etime);
    mttest::write_file(results, std::to_string(l.instrument) + " " + std::to_string(l.nchan) + " " +
                                    text(l.stime) + text(l.etime));
  });
  EXPECT_EQ(r.status, 0) << r.err;
  l.out = r.out;
  const std::string got = mttest::read_file(results);
  if (got.size() < 38) {
    ADD_FAILURE() << "no results from the child: " << r.out << r.err;
    return l;
  }
  std::istringstream in(got);
  in >> l.instrument >> l.nchan;
  const std::size_t times = got.size() - 38;
  std::copy_n(got.begin() + static_cast<std::ptrdiff_t>(times), 19, l.stime.begin());
  std::copy_n(got.begin() + static_cast<std::ptrdiff_t>(times + 19), 19, l.etime.begin());
  return l;
}

TEST(Getwindow, TheFirstLineNamingTheWindow) {
  struct Case {
    std::string window;
    std::int32_t instrument, nchan;
    std::string stime, etime;
  };
  const Case cases[] = {
      // Passes over comments, indented and empty lines; a later line is never read.
      {"kvt101a2", 27, 5, "2004-07-20 13:00:00", "2004-07-20 13:00:09"},
      {"kvt101a1", 27, 5, "2004-07-20 12:00:00", "2004-07-20 12:59:59"},
      // Only the first 8 characters take part.
      {"kvt101a1.ts", 27, 5, "2004-07-20 12:00:00", "2004-07-20 12:59:59"},
      // The old layout: yymmddhhmm, the seconds 00 and the century 20.
      {"kvt101a3", 7, 3, "2004-07-20 13:17:00", "2004-07-20 14:17:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    mttest::TempDir dir;
    const Lookup l = look_up(dir, c.window, -1);
    EXPECT_EQ(l.instrument, c.instrument);
    EXPECT_EQ(l.nchan, c.nchan);
    EXPECT_EQ(text(l.stime), c.stime);
    EXPECT_EQ(text(l.etime), c.etime);
  }
}

// A window not found: -999 and the other results as the caller held them.
TEST(Getwindow, AWindowNotFoundLeavesTheTimesAlone) {
  for (const std::string window : {"KVT101A2", "kvt101zz", "        "}) {
    SCOPED_TRACE(window);
    mttest::TempDir dir;
    const Lookup l = look_up(dir, window, 0);
    EXPECT_EQ(l.instrument, -999);
    EXPECT_EQ(l.nchan, -1);
    EXPECT_EQ(text(l.stime), std::string(19, 's'));
    EXPECT_EQ(text(l.etime), std::string(19, 'e'));
  }
}

// The entry and found lines from print level 1; the notices at every level.
TEST(Getwindow, ConsoleByPrintLevel) {
  const std::string entered = " getwindow: entered with window =>";
  const std::string found =
      " getwindow: window found =>\r\n"
      " window=kvt101a2  instrument= 27  channels=5   Times=2004-07-20 13:00:00-2004-07-20 "
      "13:00:09\r\n";
  const std::string not_found = "getwindow: ERROR: cannot find window in file\r\n";
  const std::string old_layout = "getwindow: window in windows file is version 3.x\r\n";
  struct Case {
    std::string window;
    int iprint;
    std::string out;
  };
  const Case cases[] = {
      {"kvt101a2", 0, ""},
      {"kvt101a2", 1, entered + "kvt101a2\r\n" + found},
      {"kvt101zz", -1, not_found},
      {"kvt101zz", 0, not_found},
      {"kvt101zz", 1, entered + "kvt101zz\r\n" + not_found},
      {"kvt101a3", -1, old_layout},
      {"kvt101a3", 1,
       entered + "kvt101a3\r\n" + old_layout +
           " getwindow: window found =>\r\n"
           " window=kvt101a3  instrument=  7  channels=3   Times=2004-07-20 13:17:00-2004-07-20 "
           "14:17:00\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window + " at " + std::to_string(c.iprint));
    mttest::TempDir dir;
    EXPECT_EQ(look_up(dir, c.window, c.iprint).out, c.out);
  }
}

}  // namespace
