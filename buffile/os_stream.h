// Writing to and reading from a descriptor the process was given, such as its standard
// output or standard error: every byte, however the descriptor was left.
// The programs' consoles go through this, beside the seam, since the
// facility's files are never standard streams.
#pragma once

#include <cstddef>

#include "buffile/status.h"

namespace lexiform {

// Writes all `count` bytes; 0 or the errno value of the write that failed.
// An interrupted write is repeated, and a descriptor left non-blocking by
// the parent is waited on when it is full (EAGAIN), as a blocking one would.
Status WriteAllToDescriptor(int fd, const void* bytes, std::size_t count);

// Waits until `fd`, a descriptor left non-blocking, has bytes to read (or
// its end); 0 or the errno value of the wait.
Status WaitUntilReadable(int fd);

// Reads up to `count` bytes; `got` is 0 at the end. 0 or the errno value of
// the read that failed. An interrupted read is repeated, and a descriptor
// left non-blocking by the parent is waited on when it has nothing yet.
Status ReadFromDescriptor(int fd, void* bytes, std::size_t count, std::size_t* got);

}  // namespace lexiform
