// Refusing a window line that a lookup could not read back as it was written.
#include <optional>
#include <string>
#include <string_view>

#include "common/edit/fixed.h"
#include "common/edit/layout.h"
#include "tslib/getwindow.h"
#include "tslib/name_answer.h"

namespace tslib {
namespace {

// " FATAL ERROR: window <window>: <field> <value> does not fit the windows database (<why>)",
// one line however long.
void refuse(std::string_view window, std::string_view field, std::string_view value,
            std::string_view why) {
  std::string line = " FATAL ERROR: window ";
  line.append(shown_name(window.substr(0, 8))).append(": ").append(field).append(" ");
  line.append(value).append(" does not fit the windows database (").append(why).append(")");
  constexpr io::Item kLine[] = {io::lay::A()};
  io::FixedWriter(6, kLine) << line;
}

bool number_fits(std::string_view window, std::string_view field, std::int32_t value,
                 std::int32_t largest) {
  if (value >= 0 && value <= largest) return true;
  refuse(window, field, std::to_string(value), "0 to " + std::to_string(largest));
  return false;
}

std::string control_text(unsigned char c) { return "control character " + std::to_string(c); }

bool name_fits(std::string_view window) {
  const std::string_view name = window.substr(0, 8);
  const std::optional<unsigned char> c = control_character(name);
  if (!c) return true;
  refuse(window, "name", shown_name(name), control_text(*c));
  return false;
}

// A CR or LF inside a time would end the line before its end.
bool time_fits(std::string_view window, std::string_view field, std::string_view time) {
  const std::size_t at = time.find_first_of("\r\n");
  if (at == std::string_view::npos) return true;
  refuse(window, field, shown_name(time), control_text(static_cast<unsigned char>(time[at])));
  return false;
}

}  // namespace

bool winrec_instrument_fits(std::string_view window, std::int32_t instrument) {
  return number_fits(window, "instrument", instrument, kWinrecMaxInstrument);
}

bool winrec_fits(const WinrecValues& line) {
  return name_fits(line.window) && winrec_instrument_fits(line.window, line.instrument) &&
         number_fits(line.window, "channel count", line.nchan, kWinrecMaxChannels) &&
         time_fits(line.window, "start time", line.stime) &&
         time_fits(line.window, "end time", line.etime);
}

}  // namespace tslib
