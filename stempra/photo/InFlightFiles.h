#pragma once

// The named temporary files that copies are being written to right now, so
// that a program told to quit at once can remove them from its signal
// handler. Files written through an unnamed temporary need nothing: the
// system drops those with the process.
namespace InFlightFiles {
// Registers the named temporary open as fd. Returns a slot for release(), or
// -1 when the file has no name (or the table is full).
int hold(int fd);
// As hold(), for the file name in the open folder dirFd.
int holdName(int dirFd, const char *name);
void release(int slot);
// Removes every registered file. Safe inside a signal handler.
void removeAll();
} // namespace InFlightFiles
