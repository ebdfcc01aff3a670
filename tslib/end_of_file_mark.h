#pragma once
// The end-of-file mark of a text file: a line that is only Ctrl-Z (26) reads as the end
// of the file, so no lookup ever reads a line behind it. A line appended to a windows
// database that holds one would be lost to every lookup.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tslib {

// The number (from 1) of the first line of the file that is only Ctrl-Z, with or without
// a CR before its LF; empty when there is none, and when the file is not a regular file
// (a device, a FIFO: nothing is read from it), does not exist or cannot be read.
std::optional<std::int64_t> end_of_file_mark_line(std::string_view file);

// Whether a line may be appended to the windows database: false, after the line
// " FATAL ERROR: windows.kvt holds an end-of-file mark (Ctrl-Z) on line 3: no line after
// it is ever read; remove that line", when the database holds such a mark.
bool appendable_database(std::string_view database);

}  // namespace tslib
