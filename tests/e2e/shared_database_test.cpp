// Runs that append to one windows database at the same time: each takes the file's
// lock for its append, so a run that fails (here over a file-size limit, as a quota
// gives it) cuts back only its own bytes, and no line is torn, glued or lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/child.h"
#include "support/file_lock.h"
#include "support/program_runs.h"
#include "support/run_program.h"
#include "support/ts_project.h"

namespace {

using mttest::joined;
using mttest::same_bytes;
using mttest::TempDir;

// spanx's line for a window of ten samples at 1 s from 13:00:10 (the rate in a general
// field of 16 columns, 7 digits).
std::string measured_line(const std::string& window) {
  return window + " 027 5 2004-07-20 13:00:10-2004-07-20 13:00:19      1.000000    \r\n";
}

// spanx measuring `window`, started in dir and left at its append question; with a
// file-size limit it runs as under a quota, the signal of that limit as a shell leaves it.
std::unique_ptr<mttest::Child> spanx_at_its_question(const TempDir& dir, const std::string& window,
                                                     std::uint64_t size_limit = 0) {
  const std::string path = mttest::bin("spanx");
  auto child = std::make_unique<mttest::Child>([&dir, path, size_limit] {
    if (size_limit > 0) {
      mttest::limit_file_size(size_limit);
      ::signal(SIGXFSZ, SIG_DFL);
    }
    if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
    ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  });
  child->answer(joined({"0", window, "b"}));
  std::string shown;
  while (shown.find("Append results to windows.kvt ?") == std::string::npos) {
    const std::string part = child->until_prompt();
    if (part.ends_with("<no prompt shown>")) {
      ADD_FAILURE() << window << " never asked its question: " << shown + part;
      break;
    }
    shown += part;
  }
  return child;
}

// Three runs answer T at the same moment; the third may write only a few bytes past the
// database's end. The round is repeated: the order in which the runs meet varies.
TEST(SharedDatabase, ThreeRunsAtOnceOneOverASizeLimit) {
  constexpr int kRounds = 40;
  TempDir dir;
  const std::array<std::string, 3> windows = {"kvt101a1", "kvt101a2", "kvt101a3"};
  std::string lines;
  for (const std::string& w : windows) lines += mttest::window(dir, w, 10, 10);
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    mttest::write_database(dir, lines);
    const std::string before = mttest::read_file(dir / "windows.kvt");
    std::array<std::unique_ptr<mttest::Child>, 3> runs = {
        spanx_at_its_question(dir, windows[0]), spanx_at_its_question(dir, windows[1]),
        spanx_at_its_question(dir, windows[2], before.size() + 20)};
    std::array<mttest::ChildResult, 3> results;
    {
      std::vector<std::jthread> at_once;
      for (std::size_t k = 0; k < runs.size(); ++k)
        at_once.emplace_back([&, k] { results[k] = runs[k]->finish("T\n"); });
    }
    EXPECT_EQ(results[0].status, 0) << results[0].out;
    EXPECT_EQ(results[1].status, 0) << results[1].out;
    EXPECT_EQ(results[2].status, 1) << results[2].out << results[2].err;
    EXPECT_TRUE(results[2].out.ends_with(" spanx: error           0  writing to windows.kvt\r\n"))
        << results[2].out;
    const std::string after = mttest::read_file(dir / "windows.kvt");
    // Each line whole, once, in either order.
    const std::string one_order = before + measured_line(windows[0]) + measured_line(windows[1]);
    const std::string other_order = before + measured_line(windows[1]) + measured_line(windows[0]);
    if (after != other_order) {
      EXPECT_TRUE(same_bytes(after, one_order));
    }
    if (HasFailure()) break;
  }
}

// A run whose append finds another holding the database's lock waits for it.
TEST(SharedDatabase, AnAppendWaitsWhileAnotherRunHoldsTheDatabase) {
  TempDir dir;
  const mttest::ProgramRun run = mttest::spanx_run(dir);
  const auto database = dir / "windows.kvt";
  const std::string before = mttest::read_file(database);
  mttest::HeldLock lock(database);
  const std::string path = mttest::bin("spanx");
  // The answers from a file: the run goes on to its append without the test's help.
  const auto answers = dir / "answers";
  mttest::write_file(answers, joined(run.answers));
  mttest::Child child([&] {
    const int in = ::open(answers.c_str(), O_RDONLY);
    if (in < 0 || ::dup2(in, STDIN_FILENO) < 0 || ::chdir(dir.path().c_str()) != 0) ::_exit(126);
    ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  });
  ASSERT_TRUE(mttest::someone_waits_for_lock(database, before))
      << "appended without waiting: " << mttest::read_file(database);
  lock.release();
  const mttest::ChildResult r = child.finish();
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(same_bytes(mttest::read_file(database), before + measured_line("kvt101a1")));
}

}  // namespace
