// Writing to a descriptor the process was given, such as its standard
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

}  // namespace lexiform
