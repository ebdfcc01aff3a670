// Programs started with a standard stream closed (`prog 2>&-`, a launcher without a
// console): the closed descriptor is never handed to a file, so no report, message or
// console line lands in a file the run reads or in the windows database. A console
// stream found closed fails as a closed descriptor does.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/child.h"
#include "support/program_runs.h"
#include "support/run_program.h"
#include "support/snapshot.h"
#include "support/ts_project.h"

namespace {

namespace fs = std::filesystem;
using mttest::bin;
using mttest::joined;
using mttest::ProgramRun;
using mttest::TempDir;

// Runs the program in dir with the standard descriptor `closed` closed, the answers on
// standard input (unless that is the one closed) and the arguments given.
mttest::ChildResult run_with_closed(int closed, const TempDir& dir, const ProgramRun& run,
                                    const char* argument = nullptr) {
  const std::string path = bin(run.program);
  mttest::Child child([&] {
    if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
    ::close(closed);
    ::execl(path.c_str(), path.c_str(), argument, static_cast<char*>(nullptr));
    ::_exit(127);
  });
  return child.finish(joined(run.answers));
}

// Every entry of the project but the run's outputs is as it was, byte for byte, and
// the run made no other.
void expect_unchanged_but_outputs(const std::map<std::string, std::string>& before,
                                  std::map<std::string, std::string> after,
                                  const std::vector<std::string>& outputs) {
  for (const std::string& output : outputs) after.erase(output);
  for (const auto& [name, bytes] : before) {
    if (std::find(outputs.begin(), outputs.end(), name) != outputs.end()) continue;
    EXPECT_TRUE(mttest::same_bytes(after[name], bytes)) << name;
    after.erase(name);
  }
  for (const auto& [name, bytes] : after) ADD_FAILURE() << name << " was made";
}

// The rawcv run, its answers running out once the raw file is open.
ProgramRun rawcv_answers_run_out(const TempDir& dir) {
  ProgramRun run = mttest::rawcv_run(dir);
  run.answers.resize(5);  // up to the output form
  return run;
}

// The segmerge run with a window the database lacks, its answers running out.
ProgramRun segmerge_mistyped_window(const TempDir& dir) {
  ProgramRun run = mttest::segmerge_run(dir);
  run.answers = {"0", "kvt101", "a1", "zz"};
  return run;
}

// The segmerge run whose second window has another sampling: refused once the output
// is open, which is cut back to nothing.
ProgramRun segmerge_window_refused(const TempDir& dir) {
  ProgramRun run = mttest::segmerge_run(dir);
  tsfix::TsSpec s;
  s.window = "kvt101a2";
  s.start = mttest::at(30);
  s.delta = "2.0";
  tsfix::write_ts(dir.path(), s, tsfix::ramp(5));
  return run;
}

// The answers of a tool running out at the question after the data file's form, with
// the input open.
template <ProgramRun (*make)(const TempDir&)>
ProgramRun answers_run_out_after_the_input(const TempDir& dir) {
  ProgramRun run = make(dir);
  run.answers.resize(3);
  return run;
}

// hdrdmp on a ts file that ends in its header: the input is open when the run fails.
ProgramRun hdrdmp_on_a_header_only(const TempDir& dir) {
  ProgramRun run = mttest::hdrdmp_run(dir);
  tsfix::write_ts(dir.path(), tsfix::TsSpec{}, {});
  return run;
}

TEST(ClosedStreams, AClosedStandardErrorNeverLandsInAFile) {
  struct Case {
    const char* what;
    ProgramRun (*make)(const TempDir&);
    int status;
    bool outputs_cut;  // the outputs are back to nothing (a failed run)
  };
  const std::vector<Case> cases = {
      {"chanmixer, a normal run", mttest::chanmixer_run, 0, false},
      {"rawcv, answers run out", rawcv_answers_run_out, 24, true},
      {"segmerge, a mistyped window", segmerge_mistyped_window, 24, true},
      {"segmerge, window 2 refused", segmerge_window_refused, 1, true},
      {"wincutter, answers run out", answers_run_out_after_the_input<mttest::wincutter_run>, 24,
       true},
      {"spanx, answers run out", answers_run_out_after_the_input<mttest::spanx_run>, 24, true},
      {"hdrdmp, a header without data", hdrdmp_on_a_header_only, 24, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const ProgramRun run = c.make(dir);
    const auto before = mttest::snapshot(dir.path());
    const mttest::ChildResult r = run_with_closed(STDERR_FILENO, dir, run);
    EXPECT_EQ(r.status, c.status) << r.out;
    expect_unchanged_but_outputs(before, mttest::snapshot(dir.path()), run.outputs);
    if (c.outputs_cut) {
      for (const std::string& output : run.outputs)
        EXPECT_EQ(mttest::bytes_in(dir / output), 0u) << output;
    }
  }
}

// A closed standard input or output ends the run at its first console read or write,
// as before, with the tools' level -1 on the command line too, which shows nothing
// before the first files are open. No file is changed or made.
TEST(ClosedStreams, AClosedConsoleStreamFailsAsAClosedDescriptor) {
  struct Case {
    mttest::Program program;
    const char* argument;
  };
  const std::vector<Case> cases = {
      {{"rawcv", mttest::rawcv_run}, nullptr},
      {{"segmerge", mttest::segmerge_run}, nullptr},
      {{"segmerge", mttest::segmerge_run}, "-1"},
      {{"chanmixer", mttest::chanmixer_run}, "-1"},
      {{"wincutter", mttest::wincutter_run}, nullptr},
      {{"spanx", mttest::spanx_run}, "-1"},
      {{"hdrdmp", mttest::hdrdmp_run}, "-1"},
  };
  for (const Case& c : cases) {
    for (const int closed : {STDIN_FILENO, STDOUT_FILENO}) {
      SCOPED_TRACE(
          std::string(c.program.name) + (c.argument ? " -1" : "") +
          (closed == STDIN_FILENO ? ", standard input closed" : ", standard output closed"));
      TempDir dir;
      ProgramRun run = c.program.make(dir);
      // A level on the command line: the print-level question is not asked again.
      if (c.argument != nullptr && run.program == "spanx") run.answers.erase(run.answers.begin());
      const auto before = mttest::snapshot(dir.path());
      const mttest::ChildResult r = run_with_closed(closed, dir, run, c.argument);
      const std::string report =
          closed == STDIN_FILENO
              ? run.program + ": severe (39): error during read, unit -4, file stdin\r\n"
              : run.program + ": severe (38): error during write, unit -1, file stdout\r\n";
      EXPECT_EQ(r.status, closed == STDIN_FILENO ? 39 : 38);
      EXPECT_EQ(r.err, report);
      expect_unchanged_but_outputs(before, mttest::snapshot(dir.path()), {});
    }
  }
}

// An input that is a FIFO without a writer is opened for reading without waiting for
// one: spanx meets its end at once and ends with the rewind error of a file that is not
// a regular one.
TEST(ClosedStreams, AFifoInputWithoutAWriterEndsAtOnce) {
  TempDir dir;
  const ProgramRun run = mttest::spanx_run(dir);
  const fs::path input = dir / "kvt101" / "kvt101a1.ts";
  fs::remove(input);
  ASSERT_EQ(::mkfifo(input.c_str(), 0600), 0);
  const auto r = mttest::run_program("spanx", {}, joined(run.answers), dir.str());
  EXPECT_EQ(r.status, 20) << r.out;
  EXPECT_EQ(r.err, "spanx: severe (20): REWIND error, unit 4, file " + input.string() + "\r\n");
}

}  // namespace
