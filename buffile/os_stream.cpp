#include "buffile/os_stream.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace lexiform {

Status WriteAllToDescriptor(int fd, const void* bytes, std::size_t count) {
  const char* next = static_cast<const char*>(bytes);
  while (count > 0) {
    ssize_t n = ::write(fd, next, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd wait = {fd, POLLOUT, 0};
        if (::poll(&wait, 1, -1) < 0 && errno != EINTR) return static_cast<Status>(errno);
        continue;
      }
      return static_cast<Status>(errno);
    }
    next += n;
    count -= static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace lexiform
