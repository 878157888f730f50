#pragma once
// Files of the host platform layers that must never run out of blocks once they exist: each is given every block
// of its length when it is made or opened, so that a later store into it needs nothing from a file system that
// has filled up meanwhile.

#include <sys/types.h>

namespace zorv {

// Gives bytes 0 to `length` of the open file `fd` their blocks, growing the file to `length` when it is shorter
// and keeping every byte it holds (holes read 0 as before). 0, or the error number (ENOSPC when the file system is
// full; what could be allocated before then may stay allocated).
int allocateWhole(int fd, off_t length);

} // namespace zorv
