#include "programs/support/program_io.h"

#include <unistd.h>

#include <cerrno>

namespace lexiform {

namespace {

Status WriteAllTo(int fd, const void* bytes, std::size_t count) {
  const char* next = static_cast<const char*>(bytes);
  while (count > 0) {
    ssize_t n = ::write(fd, next, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return static_cast<Status>(errno);
    }
    next += n;
    count -= static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

Status ProcessProgramIo::WriteOut(const void* bytes, std::size_t count) {
  return WriteAllTo(STDOUT_FILENO, bytes, count);
}

Status ProcessProgramIo::WriteErr(const void* bytes, std::size_t count) {
  return WriteAllTo(STDERR_FILENO, bytes, count);
}

Status ProcessProgramIo::ReadIn(void* bytes, std::size_t count, std::size_t* got) {
  for (;;) {
    ssize_t n = ::read(STDIN_FILENO, bytes, count);
    if (n >= 0) {
      *got = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR) return static_cast<Status>(errno);
  }
}

}  // namespace lexiform
