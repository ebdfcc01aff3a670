// The scripts a user runs beside the programs: scripts/shake's help, how scripts/test,
// scripts/fuzz and scripts/demo install what is missing, and where scripts/fuzz keeps
// what it finds. The installing scripts run with a PATH of stand-ins, so that they find
// a package missing and every installer they call only notes its words and fails:
// nothing is installed and nothing is built. scripts/fuzz's runs use a copy of the
// scripts in a directory of the test's own, with a stand-in for a fuzz target.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/child.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

const std::string kSource = MT_SOURCE_DIR;

struct EnvSetting {
  std::string name, value;
};

// Runs a script with bash, with the environment settings added.
mttest::ChildResult run_script_at(const fs::path& script, const std::vector<std::string>& args,
                                  const std::vector<EnvSetting>& env = {}) {
  std::vector<std::string> words{"bash", script.string()};
  words.insert(words.end(), args.begin(), args.end());
  mttest::Child child([&] {
    for (const EnvSetting& e : env) ::setenv(e.name.c_str(), e.value.c_str(), 1);
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execv("/bin/bash", argv.data());
    ::_exit(127);
  });
  return child.finish();
}

// Runs a script of the suite's scripts/ folder.
mttest::ChildResult run_script(const std::string& script, const std::vector<std::string>& args,
                               const std::vector<EnvSetting>& env = {}) {
  return run_script_at(fs::path(kSource) / "scripts" / script, args, env);
}

bool holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(Scripts, ShakeHelpPrintsItsConditionsAndEndsNormally) {
  for (const char* flag : {"--help", "-h"}) {
    SCOPED_TRACE(flag);
    const auto r = run_script("shake", {flag});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Shakes the test suite: ", 0), 0u) << r.out;
    for (const char* condition :
         {"repeat", "link", "long", "umask", "closed", "nobody", "nofull", "date"})
      EXPECT_TRUE(holds(r.out, "\n  " + std::string(condition) + " ")) << condition << "\n"
                                                                       << r.out;
    EXPECT_FALSE(holds(r.out, "#")) << r.out;
    EXPECT_EQ(r.err, "");
  }
}

TEST(Scripts, ShakeRefusesAnUnknownCondition) {
  const auto r = run_script("shake", {"bogus"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(holds(r.err, "shake: unknown condition bogus")) << r.err;
  EXPECT_EQ(r.out, "");
}

// Where the test's own PATH finds a program; empty when it does not.
fs::path on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

void write_stub(const fs::path& p, const std::string& body) {
  mttest::write_file(p, "#!/bin/bash\n" + body + "\n");
  fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                         fs::perms::others_read | fs::perms::others_exec);
}

// A script that installs what it lacks, run where one package is surely missing.
struct Installer {
  const char* script;
  std::vector<std::string> tools;    // the real tools it runs before it installs
  std::vector<std::string> present;  // stand-ins that do nothing: there, but of no use
  std::string packages;              // what it must name first, in its order
};

// How it may install: as root, through sudo, or neither.
struct Rights {
  const char* name;
  const char* uid;  // what `id -u` says
  bool sudo;        // a sudo on PATH
  const char* reason;
};

TEST(Scripts, InstallAsRootOrThroughSudoOrSayWhatToInstall) {
  const std::vector<std::string> fuzz_tools = {"bash", "env", "dirname", "mktemp", "rm"};
  const std::vector<Installer> installers = {
      {"test", {"bash", "env", "dirname"}, {"cmake", "g++"}, "ninja-build"},
      // No clang++: the compiler and libFuzzer.
      {"fuzz", fuzz_tools, {"cmake", "ninja"}, "clang libclang-rt-dev"},
      // A clang++ that links no libFuzzer target: libFuzzer alone.
      {"fuzz", fuzz_tools, {"cmake", "ninja", "clang++"}, "libclang-rt-dev"},
      {"demo", {"bash", "env", "dirname", "date"}, {"cmake"}, "g++"},
  };
  const std::vector<Rights> rights = {
      {"root", "0", true, "the install failed"},
      {"through sudo", "1000", true, "the install failed"},
      {"neither", "1000", false, "not run as root, and no sudo"},
  };
  const std::string update = "DEBIAN_FRONTEND=noninteractive apt-get update -qq\n";
  for (const Installer& in : installers) {
    for (const Rights& how : rights) {
      SCOPED_TRACE(std::string(in.script) + " missing " + in.packages + ", " + how.name);
      mttest::TempDir dir;
      const fs::path bin = dir / "bin";
      fs::create_directory(bin);
      for (const std::string& tool : in.tools)
        if (const fs::path real = on_path(tool); !real.empty())
          fs::create_symlink(real, bin / tool);
      for (const std::string& tool : in.present) write_stub(bin / tool, "exit 1");
      write_stub(bin / "id", std::string("echo ") + how.uid);
      // The logs go beside bin/, found from the stub's own path: no temp path in the script.
      write_stub(bin / "apt-get", "echo \"$*\" >> \"$(dirname \"$0\")/../apt.log\"; exit 3");
      if (how.sudo)
        write_stub(bin / "sudo", "echo \"$*\" >> \"$(dirname \"$0\")/../sudo.log\"; exit 3");

      const auto r = run_script(in.script, {}, {{"PATH", bin.string()}});
      EXPECT_EQ(r.status, 1) << r.out << r.err;
      // The one line says why, then names the packages (the test script's list goes
      // on with the libraries this machine lacks).
      const std::string ask = "scripts/" + std::string(in.script) + ": " + how.reason +
                              "; install these packages and run again: ";
      EXPECT_EQ(r.err.rfind(ask + in.packages, 0), 0u) << r.err;
      const bool by_root = std::string(how.uid) == "0";
      EXPECT_EQ(mttest::read_file(dir / "sudo.log"), how.sudo && !by_root ? "env " + update : "");
      EXPECT_EQ(mttest::read_file(dir / "apt.log"), by_root ? "update -qq\n" : "");
    }
  }
}

// A copy of the scripts in a directory of the test's own, with one fuzz target,
// "stub_fuzz": a stand-in that acts as libFuzzer does with the directories it is
// given. A run writes the one input it "finds" into the first; a merge (-merge=1)
// adds to the first every input of the others that it lacks, or fails when the file
// build-fuzz/merge-fails exists. Each call is noted in build-fuzz/calls.log.
class FuzzCheckout {
 public:
  FuzzCheckout() {
    fs::copy(fs::path(kSource) / "scripts", root_ / "scripts", fs::copy_options::recursive);
    fs::create_directories(seeds());
    fs::create_directories(corpus());
    mttest::write_file(seeds() / "seed", "seed\n");
    mttest::write_file(corpus() / "kept", "kept\n");
    fs::create_directories(root_ / "build-fuzz/fuzz");
    write_stub(root_ / "build-fuzz/fuzz/stub_fuzz", R"(here=$(dirname "$0")/..
echo "$*" >> "$here/calls.log"
dirs=()
merge=0
for a in "$@"; do
  case $a in
    -merge=1) merge=1 ;;
    -*) ;;
    *) dirs+=("$a") ;;
  esac
done
if [ $merge = 0 ]; then
  echo found > "${dirs[0]}/find"
  echo 'stat::number_of_executed_units: 7' >&2
  exit 0
fi
[ ! -e "$here/merge-fails" ] || exit 1
for d in "${dirs[@]:1}"; do
  for f in "$d"/*; do [ -e "${dirs[0]}/${f##*/}" ] || cp "$f" "${dirs[0]}/"; done
done)");
  }

  mttest::ChildResult fuzz(const std::vector<std::string>& args) const {
    return run_script_at(root_ / "scripts/fuzz", args, {{"MT_FUZZ_NO_BUILD", "1"}});
  }

  // Every file below dir, by its path below it, with its bytes.
  static std::map<std::string, std::string> files(const fs::path& dir) {
    std::map<std::string, std::string> found;
    if (!fs::exists(dir)) return found;
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file())
        found[fs::relative(e.path(), dir).string()] = mttest::read_file(e.path());
    return found;
  }

  fs::path root() const { return root_.path(); }
  fs::path seeds() const { return root_ / "fuzz/seeds/stub_fuzz"; }
  fs::path corpus() const { return root_ / "fuzz/corpus/stub_fuzz"; }
  fs::path finds() const { return root_ / "build-fuzz/finds/stub_fuzz"; }

 private:
  mttest::TempDir root_;
};

using Files = std::map<std::string, std::string>;

TEST(Scripts, FuzzKeepsItsFindsOutOfTheTrackedCorpusUntilAMerge) {
  FuzzCheckout co;
  const Files tracked = FuzzCheckout::files(co.root() / "fuzz");

  const auto run = co.fuzz({"1", "stub_fuzz"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(FuzzCheckout::files(co.root() / "fuzz"), tracked);
  EXPECT_EQ(FuzzCheckout::files(co.finds()), (Files{{"find", "found\n"}}));

  const auto merge = co.fuzz({"merge", "stub_fuzz"});
  EXPECT_EQ(merge.status, 0) << merge.out << merge.err;
  EXPECT_TRUE(holds(mttest::read_file(co.root() / "build-fuzz/calls.log"), "-merge=1"));
  // What the corpus held and what was found; the seeds stay apart.
  EXPECT_EQ(FuzzCheckout::files(co.corpus()), (Files{{"find", "found\n"}, {"kept", "kept\n"}}));
  EXPECT_EQ(FuzzCheckout::files(co.seeds()), (Files{{"seed", "seed\n"}}));
  EXPECT_EQ(FuzzCheckout::files(co.finds()), Files{});

  // Nothing left to merge: the corpus stays as it is.
  const Files merged = FuzzCheckout::files(co.root() / "fuzz");
  const auto again = co.fuzz({"merge", "stub_fuzz"});
  EXPECT_EQ(again.status, 0) << again.out << again.err;
  EXPECT_EQ(FuzzCheckout::files(co.root() / "fuzz"), merged);
}

TEST(Scripts, FuzzMergeThatFailsLeavesCorpusAndFindsAsTheyWere) {
  FuzzCheckout co;
  ASSERT_EQ(co.fuzz({"1", "stub_fuzz"}).status, 0);
  mttest::write_file(co.root() / "build-fuzz/merge-fails", "");
  const Files tracked = FuzzCheckout::files(co.root() / "fuzz");
  const Files finds = FuzzCheckout::files(co.finds());

  const auto merge = co.fuzz({"merge", "stub_fuzz"});
  EXPECT_EQ(merge.status, 1) << merge.out << merge.err;
  EXPECT_TRUE(holds(merge.out, "merge FAILED")) << merge.out;
  EXPECT_EQ(FuzzCheckout::files(co.root() / "fuzz"), tracked);
  EXPECT_EQ(FuzzCheckout::files(co.finds()), finds);
}

}  // namespace
