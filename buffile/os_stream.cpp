/*
 * Repeats raw reads and writes until they succeed or fail for good: an interruption leads straight
 * to another try, a would-block error to a poll first.
 */
#include "buffile/os_stream.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace lexiform {

namespace {

// Waits until `fd` is ready for `events`; 0 or the errno value of poll.
Status WaitFor(int fd, short events) {
  pollfd wait = {fd, events, 0};
  // The timeout of -1 waits without limit. An interrupted poll also returns 0, so a caller must be
  // ready to find the descriptor still not ready.
  if (::poll(&wait, 1, -1) < 0 && errno != EINTR) return static_cast<Status>(errno);
  return 0;
}

bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

Status WriteAllToDescriptor(int fd, const void* bytes, std::size_t count) {
  const char* next = static_cast<const char*>(bytes);
  while (count > 0) {
    ssize_t n = ::write(fd, next, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (WouldBlock(errno)) {
        if (Status waited = WaitFor(fd, POLLOUT); waited != 0) return waited;
        continue;
      }
      return static_cast<Status>(errno);
    }
    // A write may take only part: with 4 of 10 bytes taken, the next one starts at offset 4 with 6
    // left.
    next += n;
    count -= static_cast<std::size_t>(n);
  }
  return 0;
}

Status WaitUntilReadable(int fd) { return WaitFor(fd, POLLIN); }

Status ReadFromDescriptor(int fd, void* bytes, std::size_t count, std::size_t* got) {
  for (;;) {
    ssize_t n = ::read(fd, bytes, count);
    if (n >= 0) {
      *got = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno == EINTR) continue;
    if (!WouldBlock(errno)) return static_cast<Status>(errno);
    if (Status waited = WaitFor(fd, POLLIN); waited != 0) return waited;
  }
}

}  // namespace lexiform
