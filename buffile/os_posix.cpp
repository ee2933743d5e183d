// The POSIX file services behind the seam.
//
// Handles are 16-bit, so a descriptor above 65535 is closed again and the
// open fails with EMFILE. The table keeps the file position of every handle
// it opened: the facility asks for the position (a move of zero from the
// current position) before every record it writes, and answering that from
// the kept position costs no system call and works on pipes and FIFOs, where
// lseek fails. Every other move is a real lseek whose result is kept.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>

#include "buffile/os_services.h"

namespace lexiform {

namespace {

constexpr int kHandleLimit = std::numeric_limits<OsHandle>::max() + 1;
constexpr mode_t kCreateMode = 0666;  // narrowed by the user's umask
constexpr std::uint64_t kMaxPosition = std::numeric_limits<std::uint32_t>::max();

// Kept position of each open handle; only pages of handles in use are
// ever touched.
std::uint64_t g_position[kHandleLimit];

Status Errno() { return static_cast<Status>(errno); }

Status Adopt(int fd, OsHandle* handle) {
  if (fd >= kHandleLimit) {
    ::close(fd);
    return EMFILE;
  }
  g_position[fd] = 0;
  *handle = static_cast<OsHandle>(fd);
  return 0;
}

Status PosixOpen(const char* name, std::uint8_t access, OsHandle* handle) {
  int flags = O_CLOEXEC;
  switch (access & AccessMask) {
    case AccessRead: flags |= O_RDONLY; break;
    case AccessWrite: flags |= O_WRONLY; break;
    case AccessReadWrite: flags |= O_RDWR; break;
    default: return EINVAL;
  }
  // AccessDenyWrite has no POSIX counterpart: it is accepted and ignored.
  int fd;
  do {
    fd = ::open(name, flags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Errno();
  return Adopt(fd, handle);
}

Status PosixCreate(const char* name, OsHandle* handle) {
  int fd;
  do {
    fd = ::open(name, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, kCreateMode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Errno();
  return Adopt(fd, handle);
}

// The facility takes a read that brings fewer bytes than it asked for as
// the end of the file. A pipe or a FIFO hands over only what its writer has
// written so far, so the read goes on until the request is filled or the
// data ends; bytes read before a failure are lost with the failure.
Status PosixRead(OsHandle handle, void* buffer, std::uint16_t count,
                 std::uint16_t* got) {
  std::uint16_t total = 0;
  while (total < count) {
    ssize_t n = ::read(handle, static_cast<char*>(buffer) + total, count - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The kernel's position has moved past what was read before the
      // failure; the kept position follows it.
      g_position[handle] += total;
      return Errno();
    }
    if (n == 0) break;
    total = static_cast<std::uint16_t>(total + n);
  }
  g_position[handle] += total;
  *got = total;
  return 0;
}

Status PosixWrite(OsHandle handle, const void* buffer, std::uint16_t count,
                  std::uint16_t* put) {
  ssize_t n;
  do {
    n = ::write(handle, buffer, count);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return Errno();
  g_position[handle] += static_cast<std::uint64_t>(n);
  *put = static_cast<std::uint16_t>(n);
  return 0;
}

Status PosixSeek(OsHandle handle, std::uint8_t method, std::uint32_t offset,
                 std::uint32_t* position) {
  if (method == SeekFromCurrent && offset == 0) {
    if (g_position[handle] > kMaxPosition) return EOVERFLOW;
    *position = static_cast<std::uint32_t>(g_position[handle]);
    return 0;
  }
  off_t distance;
  int whence;
  switch (method) {
    case SeekFromStart:
      distance = static_cast<off_t>(offset);
      whence = SEEK_SET;
      break;
    case SeekFromCurrent:
      distance = static_cast<std::int32_t>(offset);
      whence = SEEK_CUR;
      break;
    case SeekFromEnd:
      distance = static_cast<std::int32_t>(offset);
      whence = SEEK_END;
      break;
    default:
      return EINVAL;
  }
  off_t result = ::lseek(handle, distance, whence);
  if (result < 0) return Errno();
  g_position[handle] = static_cast<std::uint64_t>(result);
  if (g_position[handle] > kMaxPosition) return EOVERFLOW;
  *position = static_cast<std::uint32_t>(result);
  return 0;
}

Status PosixClose(OsHandle handle) {
  // A close interrupted by a signal has still released the descriptor on
  // Linux, so it is not repeated.
  if (::close(handle) < 0) return Errno();
  return 0;
}

const OsFileServices kPosixServices = {
    PosixOpen, PosixCreate, PosixRead, PosixWrite, PosixSeek, PosixClose, g_position,
};

}  // namespace

// Defined beside the POSIX table so that it can start out pointing at it.
constinit const OsFileServices* CurrentOsTable = &kPosixServices;

const OsFileServices& PosixOsServices() { return kPosixServices; }

}  // namespace lexiform
