// A file-size limit (`ulimit -f`, a quota) met while an output is written: a failed
// write like any other, not a silent death that leaves a fragment passing for a short
// window. The outputs are cut back to nothing and the windows database is left alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child.h"
#include "support/program_runs.h"
#include "support/rawcv_project.h"
#include "support/run_program.h"

namespace {

using mttest::ProgramRun;
using mttest::TempDir;

// rawcv converts 30 minutes at 12 Hz, some 600 kB of ts file.
ProgramRun rawcv_of_half_an_hour(const TempDir& dir) {
  ProgramRun run = mttest::rawcv_run(dir);
  rawgen::write((dir / "kvt101" / "kvt101a1.1mp").string(), rawcv_e2e::window_description());
  run.answers = rawcv_e2e::Answers{}.list();
  return run;
}

// segmerge splices two windows of half an hour at 1 s, some 100 kB of output.
ProgramRun segmerge_of_an_hour(const TempDir& dir) {
  ProgramRun run = mttest::segmerge_run(dir);
  mttest::write_database(
      dir, mttest::window(dir, "kvt101a1", 0, 1800) + mttest::window(dir, "kvt101a2", 1800, 1799));
  return run;
}

TEST(FileSizeLimit, AWritePastTheLimitFailsTheRunAndCutsItsOutputs) {
  constexpr std::uint64_t kLimit = 64 * 1024;
  struct Case {
    const char* program;
    ProgramRun (*make)(const TempDir&);
    std::string failing;  // the unit and file of the report
  };
  const std::vector<Case> cases = {
      {"rawcv", rawcv_of_half_an_hour, "unit 10, file "},
      {"segmerge", segmerge_of_an_hour, "unit 7, file "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    TempDir dir;
    const ProgramRun run = c.make(dir);
    const std::string database = mttest::read_file(dir / "windows.kvt");
    const std::string path = mttest::bin(run.program);
    mttest::Child child([&] {
      mttest::limit_file_size(kLimit);
      ::signal(SIGXFSZ, SIG_DFL);  // as a shell leaves it
      if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
      ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    });
    const mttest::ChildResult r = child.finish(mttest::joined(run.answers));
    EXPECT_EQ(r.status, 38) << r.out;
    EXPECT_EQ(r.err, run.program + ": severe (38): error during write, " + c.failing +
                         (dir / run.outputs.front()).string() + "\r\n");
    for (const std::string& output : run.outputs) {
      EXPECT_TRUE(std::filesystem::exists(dir / output)) << output;
      EXPECT_EQ(mttest::bytes_in(dir / output), 0u) << output;
    }
    EXPECT_TRUE(mttest::same_bytes(mttest::read_file(dir / "windows.kvt"), database));
  }
}

}  // namespace
