#pragma once
// One small run of each program of the suite, on a project of its own: the files it
// reads, its answers, and the files it writes. For the tests that treat every program
// alike (how runs end, closed standard streams).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/rawcv_project.h"
#include "support/run_program.h"
#include "support/ts_project.h"

namespace mttest {

inline const std::string kDatabaseHead = "# windows of the test\r\n";

struct ProgramRun {
  std::string program;
  std::vector<std::string> answers;  // one per question, the print level 0 first
  std::vector<std::string> outputs;  // the files it writes, relative to the project
};

// A program of the suite by its name, with the path of the build.
inline std::string bin(const std::string& program) {
  return std::string(MT_BIN_DIR) + "/" + program;
}

inline void write_database(const TempDir& dir, const std::string& lines) {
  write_file(dir / "windows.kvt", kDatabaseHead + lines);
}

// The time `seconds` after 2004-07-20 13:00:00 (within the hour).
inline std::string at(int seconds) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "2004-07-20 13:%02d:%02d", seconds / 60, seconds % 60);
  return buf;
}

// A ts file of `records` samples at 1 s from `start` seconds after 13:00:00, and its
// line in the windows database.
inline std::string window(const TempDir& dir, const std::string& name, int start, int records) {
  tsfix::TsSpec s;
  s.station = name.substr(0, 6);
  s.window = name;
  s.start = at(start);
  tsfix::write_ts(dir.path(), s, tsfix::ramp(records));
  return tsfix::winrec(name, 27, 5, at(start), at(start + records - 1));
}

// rawcv converts 10 s of a 1 Hz raw window.
inline ProgramRun rawcv_run(const TempDir& dir) {
  std::filesystem::create_directories(dir / "kvt101");
  write_file(dir / "hardware.kvt", rawcv_e2e::kHardware);
  rawgen::write((dir / "kvt101" / "kvt101a1.1mp").string(),
                rawcv_e2e::window_description(1.0f, "Hz", 5, 100));
  write_database(dir, "");
  rawcv_e2e::Answers a;
  a.end = "2004-07-20 13:17:10";
  return {"rawcv", a.list(), {"kvt101/kvt101a1.ts", "kvt101/kvt101a1.aux"}};
}

// segmerge splices two windows of 10 s, 10 s apart.
inline ProgramRun segmerge_run(const TempDir& dir) {
  write_database(dir, window(dir, "kvt101a1", 10, 10) + window(dir, "kvt101a2", 30, 10));
  return {"segmerge", {"0", "kvt101", "a1", "a2", "", "as", "b", "b"}, {"kvt101/kvt101as.ts"}};
}

// chanmixer combines three channels of two windows over their common span.
inline ProgramRun chanmixer_run(const TempDir& dir) {
  write_database(dir, window(dir, "kvt101a1", 10, 20) + window(dir, "kvt102a1", 10, 20));
  std::filesystem::create_directories(dir / "mix001");
  return {"chanmixer",
          {"0", "kvt101a1", "kvt102a1", "mix001", "b", "b", "", "", "3", "11", "12", "13"},
          {"mix001/mix001cb.ts"}};
}

// wincutter copies the whole of a window.
inline ProgramRun wincutter_run(const TempDir& dir) {
  write_database(dir, window(dir, "kvt101a1", 10, 10));
  return {"wincutter", {"0", "kvt101a1", "b", "", "", ""}, {"kvt101/kvt101ex.ts"}};
}

// spanx measures a window and appends its line.
inline ProgramRun spanx_run(const TempDir& dir) {
  write_database(dir, window(dir, "kvt101a1", 10, 10));
  return {"spanx", {"0", "kvt101a1", "b", "T"}, {}};
}

// hdrdmp dumps the header of a window.
inline ProgramRun hdrdmp_run(const TempDir& dir) {
  write_database(dir, window(dir, "kvt101a1", 10, 10));
  return {"hdrdmp", {"0", "kvt101a1", "b"}, {"hdrdmp.out"}};
}

struct Program {
  const char* name;
  ProgramRun (*make)(const TempDir&);
};

// Byte for byte; a difference shows as the sizes and the bytes from where it starts.
inline ::testing::AssertionResult same_bytes(const std::string& got, const std::string& want) {
  if (got == want) return ::testing::AssertionSuccess();
  const auto at = static_cast<std::size_t>(
      std::mismatch(got.begin(),
                    got.begin() + static_cast<std::ptrdiff_t>(std::min(got.size(), want.size())),
                    want.begin())
          .first -
      got.begin());
  return ::testing::AssertionFailure()
         << got.size() << " bytes where " << want.size() << " were due; from byte " << at
         << " it holds " << ::testing::PrintToString(got.substr(at, 80)) << " for "
         << ::testing::PrintToString(want.substr(at, 80));
}

// The size of a file; 0 for one never made.
inline std::uintmax_t bytes_in(const std::filesystem::path& file) {
  return std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0;
}

// The answers from the one at `from` on, each on a line of its own.
inline std::string joined(const std::vector<std::string>& answers, std::size_t from = 0) {
  std::string in;
  for (std::size_t i = from; i < answers.size(); ++i) in += answers[i] + "\n";
  return in;
}

}  // namespace mttest
