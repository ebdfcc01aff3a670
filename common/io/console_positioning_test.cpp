// Stepping back and rewinding the console streams: a console has no records to go back
// to, so both leave it where it is, without an error; input goes on with the next
// answer (also when the answers come from a file), output keeps what was written and a
// line left open stays open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "common/io/unit.h"
#include "common/io/units.h"
#include "support/child.h"
#include "support/run_program.h"

namespace {

void say(int unit, std::string_view text, bool end_line = true) {
  io::unit_for(unit).write_text(text, end_line);
}

std::string answer() {
  std::string_view line;
  return io::unit_for(5).read_line(line) == io::kDone ? std::string(line) : "<no answer>";
}

TEST(ConsolePositioning, StepBackAndRewindLeaveTheConsoleWhereItIs) {
  struct Move {
    const char* what;
    void (*move)(int unit);
  };
  const Move moves[] = {{"step back", io::backspace}, {"rewind", io::rewind}};
  mttest::TempDir dir;
  const std::string answers = (dir / "answers.txt").string();
  mttest::write_file(answers, "12\r\n34\r\n");
  for (const Move& m : moves) {
    for (bool from_file : {false, true}) {
      SCOPED_TRACE(std::string(m.what) + (from_file ? ", answers from a file" : ""));
      const mttest::ChildResult r = mttest::run_child(
          [&] {
            if (from_file) ::dup2(::open(answers.c_str(), O_RDONLY), 0);
            say(0, "note");
            say(6, "Give x: ", false);
            const std::string first = answer();
            for (int unit : {5, 6, 0}) m.move(unit);
            say(6, "Give y: ", false);
            for (int unit : {5, 6, 0}) m.move(unit);
            say(6, first + " then " + answer());
            say(0, "done");
          },
          from_file ? "" : "12\r\n34\r\n");
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.out, "Give x: Give y: 12 then 34\r\n");
      EXPECT_EQ(r.err, "note\r\ndone\r\n");
    }
  }
}

}  // namespace
