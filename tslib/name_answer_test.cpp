// Name answers: one holding a control character is refused with a line, and the
// question comes back with the default it had.
#include "tslib/name_answer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/edit/free.h"
#include "common/text_field.h"
#include "support/child.h"

namespace {

const std::string kPrompt = "Give output window  [default: as ] >";
const std::string kRefused =
    " Answer holds control character %, which a name cannot hold: give another output window\r\n";

std::string refused(const std::string& code) {
  std::string line = kRefused;
  return line.replace(line.find('%'), 1, code);
}

TEST(NameAnswer, AnAnswerWithAControlCharacterIsAskedAgain) {
  struct Case {
    std::string input;
    std::string out;    // after the first prompt
    std::string value;  // the field as the question leaves it
  };
  const std::vector<Case> cases = {
      {"bs\n", "", "bs"},
      {"\n", "", "as"},
      // A lone CR inside a line (mixed line ends): refused, then the default is kept.
      {"\rb\n\n", refused("13") + kPrompt, "as"},
      {"a\r\nbs\n", "", "a "},  // CR LF is a line end, not part of the answer
      {"a\tb\nbs\n", refused("9") + kPrompt, "bs"},
      {"\x7f\nbs\n", refused("127") + kPrompt, "bs"},
      {"\x1b[\nb\x01\nbs\n", refused("27") + kPrompt + refused("1") + kPrompt, "bs"},
      // What the field cuts off is not part of the name.
      {"bs\x01\n", "", "bs"},
      // Characters above 127 are no control characters.
      {"\xc3\xa9\n", "", "\xc3\xa9"},
  };
  for (const Case& c : cases) {
    const mttest::ChildResult r = mttest::run_child(
        [] {
          std::array<char, 2> run{'a', 's'};
          tslib::ask_name("Give output window", run, "output window");
          io::FreeWriter(6) << "run=" + std::string(field::view(run));
        },
        c.input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kPrompt + c.out + " run=" + c.value + "\r\n") << c.input;
  }
}

}  // namespace
