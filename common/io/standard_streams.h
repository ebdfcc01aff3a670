#pragma once
// The standard descriptors 0, 1 and 2 of a program started with one of them closed
// (`prog 2>&-`, a launcher without a console). The lowest free descriptor goes to the
// next file opened, so a closed one would be taken by a file: console output or an
// error report would then land in it.
namespace io {

// Holds each of the descriptors 0, 1 and 2 that is closed with a placeholder opened on
// /dev/null, so that no file opened later can take it. The console unit of such a
// stream never touches the placeholder: it keeps failing as a closed descriptor does
// (reads error 39, writes error 38; standard error loses its lines). Called before any
// file opens; when a placeholder cannot be opened, the program ends with error 30.
void hold_standard_streams();

// The descriptor through which standard stream fd (0, 1 or 2) is read or written: fd,
// or -1 when it was found closed. Safe in a signal handler.
int standard_descriptor(int fd);

}  // namespace io
