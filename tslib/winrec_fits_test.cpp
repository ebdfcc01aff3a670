// A window line is refused when a lookup could not read it back as written: numbers too
// wide for their columns, control characters in the name, line ends in the times.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/edit/fixed.h"
#include "common/edit/free.h"
#include "support/child.h"
#include "tslib/getwindow.h"

namespace {

using namespace std::string_literals;

const std::string kStart = "2004-07-20 13:00:00";
const std::string kEnd = "2004-07-20 14:00:00";

TEST(WinrecFits, RefusesWhatTheLineCannotHoldWithOneLine) {
  struct Case {
    std::string window;
    std::int32_t instrument, nchan;
    std::string stime, etime;
    std::string out;  // the refusal line, or "fits"
  };
  const std::string fits = " fits\r\n";
  const std::string refused = " FATAL ERROR: window ";
  const std::vector<Case> cases = {
      {"kvt101a1", 7, 5, kStart, kEnd, fits},
      {"kvt101a1", 0, 0, kStart, kEnd, fits},
      {"kvt101a1", 999, 9, kStart, kEnd, fits},
      {"kvt101a1", 1000, 5, kStart, kEnd,
       refused + "kvt101a1: instrument 1000 does not fit the windows database (0 to 999)\r\n"},
      {"kvtmixcb", 1027, 5, kStart, kEnd,
       refused + "kvtmixcb: instrument 1027 does not fit the windows database (0 to 999)\r\n"},
      {"kvt101a1", -1, 5, kStart, kEnd,
       refused + "kvt101a1: instrument -1 does not fit the windows database (0 to 999)\r\n"},
      {"kvt101a1", 7, 10, kStart, kEnd,
       refused + "kvt101a1: channel count 10 does not fit the windows database (0 to 9)\r\n"},
      {"kvt101a1", 7, -1, kStart, kEnd,
       refused + "kvt101a1: channel count -1 does not fit the windows database (0 to 9)\r\n"},
      {"kvt1\r1a1", 7, 5, kStart, kEnd,
       refused +
           "kvt1?1a1: name kvt1?1a1 does not fit the windows database (control character 13)\r\n"},
      {"kvt101\0\0"s, 7, 5, kStart, kEnd,
       refused +
           "kvt101??: name kvt101?? does not fit the windows database (control character 0)\r\n"},
      {"kvt\t01a1", 7, 5, kStart, kEnd,
       refused +
           "kvt?01a1: name kvt?01a1 does not fit the windows database (control character 9)\r\n"},
      // Only the first 8 characters are written.
      {"kvt101a1\r\n", 7, 5, kStart, kEnd, fits},
      {"kvt101a1", 7, 5, "2004-07-20\n13:00:00", kEnd,
       refused + "kvt101a1: start time 2004-07-20?13:00:00 does not fit the windows database "
                 "(control character 10)\r\n"},
      {"kvt101a1", 7, 5, kStart, "2004-07-20 14:00\r00",
       refused + "kvt101a1: end time 2004-07-20 14:00?00 does not fit the windows database "
                 "(control character 13)\r\n"},
      // A tab between date and time ends no line: the lookup reads the line as written.
      {"kvt101a1", 7, 5, "2004-07-20\t13:00:00", kEnd, fits},
      // A time not given is not looked at.
      {"kvt101a1", 7, 5, kStart, "", fits},
      // One line for a line with several faults: the first field in the line's order.
      {"kvt101a1", -5, 12, kStart, kEnd,
       refused + "kvt101a1: instrument -5 does not fit the windows database (0 to 999)\r\n"},
  };
  for (const Case& c : cases) {
    const mttest::ChildResult r = mttest::run_child([&] {
      if (tslib::winrec_fits({.window = c.window,
                              .instrument = c.instrument,
                              .nchan = c.nchan,
                              .stime = c.stime,
                              .etime = c.etime}))
        io::FreeWriter(6) << "fits";
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out) << c.instrument << " " << c.nchan;
  }
}

// The ranges are those of the line's columns: a value refused is one the line's layout
// writes as asterisks, and one taken is written as its digits.
TEST(WinrecFits, TakesExactlyTheNumbersTheColumnsHold) {
  for (const std::int32_t value : {-100, -10, -1, 0, 1, 9, 10, 99, 100, 999, 1000, 2147483647}) {
    std::array<char, 54> line;
    line.fill(' ');
    auto w = io::FixedWriter::to_field(line, tslib::kWinrecLayout);
    w << "kvt101a1" << value << value << kStart << kEnd;
    w.end();
    const std::string_view written(line.data(), line.size());
    const bool instrument_asterisks = written.substr(9, 3).find('*') != std::string_view::npos;
    const bool nchan_asterisks = written[13] == '*';
    const mttest::ChildResult r = mttest::run_child([&] {
      const bool instrument = tslib::winrec_instrument_fits("kvt101a1", value);
      const bool nchan =
          tslib::winrec_fits({.window = "kvt101a1", .instrument = 7, .nchan = value});
      io::FreeWriter(6) << std::string("taken: ") + (instrument ? "T" : "F") + (nchan ? "T" : "F");
    });
    const std::string taken = std::string(" taken: ") + (instrument_asterisks ? "F" : "T") +
                              (nchan_asterisks ? "F" : "T") + "\r\n";
    EXPECT_TRUE(r.out.ends_with(taken)) << value << r.out;
  }
}

}  // namespace
