/*
 * Ties the ProgramIo calls to the process's own standard descriptors, keeping no buffer or state
 * between calls.
 */
#include "programs/support/program_io.h"

#include <unistd.h>

#include <cerrno>

#include "buffile/os_stream.h"

namespace lexiform {

Status ProcessProgramIo::WriteOut(const void* bytes, std::size_t count) {
  return WriteAllToDescriptor(STDOUT_FILENO, bytes, count);
}

Status ProcessProgramIo::WriteErr(const void* bytes, std::size_t count) {
  return WriteAllToDescriptor(STDERR_FILENO, bytes, count);
}

Status ProcessProgramIo::ReadIn(void* bytes, std::size_t count, std::size_t* got) {
  for (;;) {
    ssize_t n = ::read(STDIN_FILENO, bytes, count);
    if (n >= 0) {
      *got = static_cast<std::size_t>(n);
      return 0;
    }
    // A read that a signal interrupts is tried again; any other error returns at once and leaves
    // `got` unset.
    if (errno != EINTR) return static_cast<Status>(errno);
  }
}

}  // namespace lexiform
