#pragma once
// Answers that name a file or a window. Such a name goes into file names, info blocks
// and window lines of the windows database, none of which may hold a control character:
// a CR or LF there breaks the line that holds it, and a window whose name holds one can
// never be asked for.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tslib {

// The first control character (below 32, or 127) of the text; empty when it holds none.
std::optional<unsigned char> control_character(std::string_view text);

// The text as a console line may show it: each control character as '?'.
std::string shown_name(std::string_view text);

// cinput for a name: an answer holding a control character is refused with the line
// " Answer holds control character <code>, which a name cannot hold: give another <asked>"
// and the question is asked again with the default it had.
void ask_name(std::string_view prompt, std::span<char> name, std::string_view asked);

}  // namespace tslib
