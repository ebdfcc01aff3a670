// The conversions to 32-bit counts: the refusal of a count beyond them; for the
// converter, cutting and rounding, the limits, values that are not numbers, and the two
// rules for an infinity.
#include "tslib/counts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/edit/free.h"
#include "support/child.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr double kInf = std::numeric_limits<double>::infinity();
// std::nan is not constexpr, so the NaN is a plain const while the other limits are constexpr.
const double kNaN = std::nan("");

TEST(Counts, ACountBeyondThirtyTwoBitsIsRefusedWithALine) {
  struct Case {
    double value;
    std::string out;  // the refusal line, or the count
  };
  // Each refused case expects this prefix, then the value and the fixed tail; a value that fits
  // prints only its count.
  const std::string refused = " FATAL ERROR: st/w.ts: records to skip ";
  const std::vector<Case> cases = {
      {0.0, " 0\r\n"},
      {2147483647.0, " 2147483647\r\n"},
      {-2147483648.0, " -2147483648\r\n"},
      {2147483648.0, refused + "2147483648 does not fit a 32-bit count\r\n"},
      {-2147483649.0, refused + "-2147483649 does not fit a 32-bit count\r\n"},
      {2524608000.0, refused + "2524608000 does not fit a 32-bit count\r\n"},
      {1.0E38, refused + "1e+38 does not fit a 32-bit count\r\n"},
      {kInf, refused + "inf does not fit a 32-bit count\r\n"},
      {kNaN, refused + "nan does not fit a 32-bit count\r\n"},
  };
  for (const Case& c : cases) {
    // Each case runs in a child whose exit status and console output are compared; a refused value
    // returns no count, so nothing follows the refusal line.
    const mttest::ChildResult r = mttest::run_child([&] {
      const auto n = tslib::fitting_count("st/w.ts", "records to skip", c.value);
      if (n) io::FreeWriter(6) << std::to_string(*n);
    });
    // The status stays 0 even for refused values: fitting_count writes the refusal and returns
    // empty, and the child still ends normally.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out) << c.value;
  }
}

// The failing end: the same line, then the program's final message and the failure
// status; a count that fits goes on.
TEST(Counts, ACountThatDoesNotFitEndsTheRun) {
  struct Case {
    // A std::function lets each case call a different converter with its own arguments and
    // optional final message.
    std::function<std::int32_t()> count;
    int status;
    std::string out;
    std::string err;
  };
  const std::string line = " FATAL ERROR: st/w.ts: records ";
  // count_or_fail ends the child with status 1 after the line, and its final message goes to
  // stderr. count_after adds one: kMax - 1 gives 2147483647, -1 gives 0, and kMax gives
  // 2147483648, which fails.
  const std::vector<Case> cases = {
      {[] { return tslib::count_or_fail("st/w.ts", "records", 7.0); }, 0, " 7\r\n", ""},
      {[] { return tslib::count_or_fail("st/w.ts", "records", 2147483648.0, "Ended"); }, 1,
       line + "2147483648 does not fit a 32-bit count\r\n", "Ended\r\n"},
      {[] { return tslib::count_or_fail("st/w.ts", "records", kNaN); }, 1,
       line + "nan does not fit a 32-bit count\r\n", ""},
      {[] { return tslib::count_after("st/w.ts", "records", kMax - 1); }, 0, " 2147483647\r\n", ""},
      {[] { return tslib::count_after("st/w.ts", "records", -1, "Ended"); }, 0, " 0\r\n", ""},
      {[] { return tslib::count_after("st/w.ts", "records", kMax, "Ended"); }, 1,
       line + "2147483648 does not fit a 32-bit count\r\n", "Ended\r\n"},
  };
  // The loop counts by index because a std::function cannot be printed, so each failure names its
  // case by number.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const mttest::ChildResult r =
        mttest::run_child([&] { io::FreeWriter(6) << std::to_string(c.count()); });
    EXPECT_EQ(r.status, c.status) << i;
    EXPECT_EQ(r.out, c.out) << i;
    EXPECT_EQ(r.err, c.err) << i;
  }
}

TEST(Counts, CutAndNearestForAnyValue) {
  struct Case {
    double x;
    std::int32_t cut;
    std::int32_t nearest;  // the same whichever rule for an infinity
  };
  // cut drops the fraction toward zero, and nearest rounds halves away from zero (2.5 to 3, -2.5
  // to -3). Both clamp to the 32-bit limits and give 0 for NaN.
  const Case cases[] = {
      {2.9, 2, 3},
      {-2.9, -2, -3},
      {2.5, 2, 3},  // halves away from zero
      {-2.5, -2, -3},
      {2.4999, 2, 2},
      {0.0, 0, 0},
      {2147483647.4, kMax, kMax},
      {2147483647.6, kMax, kMax},  // rounds beyond the range
      {-2147483648.4, kMin, kMin},
      {-2147483648.6, kMin, kMin},
      {1.0E10, kMax, kMax},
      {-1.0E10, kMin, kMin},
      {kNaN, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(tslib::cut_to_int32(c.x), c.cut);
    EXPECT_EQ(tslib::nearest_int32(c.x), c.nearest);
    // For finite values and NaN, the infinity rule makes no difference, so both forms of nearest
    // must agree.
    EXPECT_EQ(tslib::nearest_int32(c.x, tslib::Infinity::limit), c.nearest);
  }
}

// Plain nearest_int32 treats infinity as Infinity::zero and gives 0. cut_to_int32, like
// Infinity::limit, clamps to the limit of the same sign.
TEST(Counts, AnInfinityByTheNamedRule) {
  EXPECT_EQ(tslib::cut_to_int32(kInf), kMax);
  EXPECT_EQ(tslib::cut_to_int32(-kInf), kMin);
  EXPECT_EQ(tslib::nearest_int32(kInf), 0);
  EXPECT_EQ(tslib::nearest_int32(-kInf), 0);
  EXPECT_EQ(tslib::nearest_int32(kInf, tslib::Infinity::zero), 0);
  EXPECT_EQ(tslib::nearest_int32(kInf, tslib::Infinity::limit), kMax);
  EXPECT_EQ(tslib::nearest_int32(-kInf, tslib::Infinity::limit), kMin);
}

TEST(Counts, SaturateAt32Bits) {
  // saturate_int32 is constexpr, so these checks run at compile time, and the test body does
  // nothing at run time.
  static_assert(tslib::saturate_int32(std::int64_t{kMax} + 1) == kMax);
  static_assert(tslib::saturate_int32(std::int64_t{kMin} - 1) == kMin);
  static_assert(tslib::saturate_int32(-7) == -7);
  // 2^40 lies far beyond 32 bits and clamps to kMax.
  static_assert(tslib::saturate_int32(std::int64_t{1} << 40) == kMax);
}

}  // namespace
