// The window line appended to the project windows database at the end of a run.
#include <array>
#include <span>
#include <string_view>

#include "common/edit/fixed.h"
#include "common/edit/layout.h"
#include "common/io/end.h"
#include "common/io/units.h"
#include "common/printlevel.h"
#include "common/text_field.h"
#include "rawcv/driver.h"
#include "rawcv/rawhdr.h"
#include "tslib/append_window_line.h"
#include "tslib/end_of_file_mark.h"
#include "tslib/getwindow.h"
#include "tslib/project_files.h"

namespace rawcv {

namespace {

using namespace io::lay;

// Columns 1-54 as every writer of the database has them, then a blank and the
// sampling rate in samples per second.
constexpr auto kWindowLine = tslib::winrec_with(std::array{X(1), F(9, 6)});
// One text item, used for the whole 64-character window line: on the console echo and in the
// record appended to the database.
constexpr io::Item kText[] = {A()};
// Four text items, one for each of the four pieces streamed at the old-database message: the text,
// the project code, " file to " and "add window info:".
constexpr io::Item kOpenedOld[] = {A(), A(), A(), A()};
// Three text items, matching the three pieces of the new-database message.
constexpr io::Item kOpenedNew[] = {A(), A(), A()};

}  // namespace

// Both refusals come through io::fail_run with no message of their own. The instrument test looks
// only at the window text and the box number, so it runs before the windows database name is built
// from the project code.
void check_window_record(const ConverterState& s) {
  if (!tslib::winrec_instrument_fits(field::view(s.window), s.box)) io::fail_run({});
  if (!tslib::appendable_database(tslib::windows_database_name(field::view(s.prj))))
    io::fail_run({});
}

// The line is blank-filled first, so the columns kWindowLine skips stay blanks. The fields go in
// layout order: window, box, channel count, start, actual end, and last the F(9,6) field taking
// rawhdr.delta.
std::array<char, 64> window_line(const ConverterState& s, std::string_view actual_end) {
  std::array<char, 64> line;
  line.fill(' ');
  auto w = io::FixedWriter::to_field(line, kWindowLine);
  w << field::view(s.window) << s.box << rawhdr.nchan << field::view(s.stime) << actual_end
    << rawhdr.delta;
  w.end();
  return line;
}

void append_window_record(ConverterState& s, std::string_view actual_end) {
  // The name is kept in db_name. It is trimmed for the open, so the field's blank padding never
  // reaches the file name.
  field::assign(s.db_name, tslib::windows_database_name(field::view(s.prj)));
  const std::string_view name = field::trimmed(s.db_name);
  const std::array<char, 64> line = window_line(s, actual_end);
  const std::string_view text(line.data(), line.size());
  const tslib::DatabaseOpened opened = tslib::open_database_to_append(kWindowsUnit, name);
  // A failed open ends the run with this message, before any echo or append.
  if (opened == tslib::DatabaseOpened::failed)
    io::fail_run({}, "Error writing window information to windows file....");
  // The echo is shown only at print level 0 and above. It prints the same text that is then
  // appended.
  if (prtlvl.iprint >= 0) {
    if (opened == tslib::DatabaseOpened::existing) {
      io::FixedWriter(6, kOpenedOld)
          << "Opened old project windows." << field::view(s.prj) << " file to "
          << "add window info:";
    } else {
      io::FixedWriter(6, kOpenedNew)
          << "Opened new project windows." << field::view(s.prj) << " file to add window info:";
    }
    io::FixedWriter(6, kText) << text;
  }
  // The callback writes the line to whatever unit append_window_line passes it. The captured view
  // points into `line`, which lives until the program ends below.
  tslib::append_window_line(
      kWindowsUnit, [text](int unit) { io::FixedWriter(unit, kText) << text; }, io::Takes::neither);
  io::close(kWindowsUnit);
  io::end_program(io::Outcome::success);
}

}  // namespace rawcv
