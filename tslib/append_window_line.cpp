/*
 * Opens the windows database for text appending, preferring the existing file and creating one
 * only when that first open fails.
 */
#include "tslib/append_window_line.h"

#include "common/io/errors.h"

namespace tslib {

DatabaseOpened open_database_to_append(int unit, std::string_view name) {
  const auto open = [&](io::OpenStatus status) {
    return io::open(unit, name, {.status = status, .form = io::Form::text, .append = true},
                    io::Takes::errors);
  };
  if (open(io::OpenStatus::old_file).ok()) return DatabaseOpened::existing;
  const io::Result created = open(io::OpenStatus::new_file);
  if (created.ok()) return DatabaseOpened::created;
  // A create refused because the file already exists gets one more open of the existing file.
  if (created.code == io::kErrCannotOverwrite && open(io::OpenStatus::old_file).ok())
    return DatabaseOpened::existing;
  return DatabaseOpened::failed;
}

}  // namespace tslib
