// Refusing name answers that hold control characters.
#include "tslib/name_answer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/edit/fixed.h"
#include "common/edit/layout.h"
#include "common/prompt.h"

namespace tslib {
namespace {

// The char is cast to unsigned char first, so bytes of 128 and up, such as those of UTF-8 letters,
// are never taken as control characters.
bool is_control(unsigned char c) { return c < 32 || c == 127; }

}  // namespace

std::optional<unsigned char> control_character(std::string_view text) {
  for (const char c : text)
    if (is_control(static_cast<unsigned char>(c))) return static_cast<unsigned char>(c);
  return std::nullopt;
}

std::string shown_name(std::string_view text) {
  std::string shown(text);
  std::replace_if(
      shown.begin(), shown.end(), [](char c) { return is_control(static_cast<unsigned char>(c)); },
      '?');
  return shown;
}

void ask_name(std::string_view prompt, std::span<char> name, std::string_view asked) {
  // Kept so a refused answer can be undone: cinput writes the answer into name, and the next
  // prompt must show the default it had.
  const std::vector<char> before(name.begin(), name.end());
  for (;;) {
    cinput(prompt, name);
    const std::optional<unsigned char> c = control_character({name.data(), name.size()});
    if (!c) return;
    constexpr io::Item kLine[] = {io::lay::A(), io::lay::A(), io::lay::A(), io::lay::A()};
    io::FixedWriter(6, kLine) << " Answer holds control character " << std::to_string(*c)
                              << ", which a name cannot hold: give another " << asked;
    // Restores the default, so with "as" in the field, an answer of "\rb" and then an empty line
    // leave the name as "as".
    std::copy(before.begin(), before.end(), name.begin());
  }
}

}  // namespace tslib
