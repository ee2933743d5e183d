// The POSIX file services behind the seam.
//
// Handles are 16-bit, so a descriptor above 65535 is closed again and the
// open fails with EMFILE. The table keeps the file position of every handle
// it opened: the facility asks for the position (a move of zero from the
// current position) while the records that the index points at are
// written and before every refill, and answering that from the kept
// position costs no system call and works on pipes and FIFOs, where lseek
// fails. Every other move is a real lseek whose result is kept. A
// descriptor the table did not open (or has closed) has no kept position:
// every service on it is a real call and gets the system's answer.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "buffile/os_services.h"
#include "buffile/os_stream.h"

namespace lexiform {

namespace {

constexpr int kHandleLimit = std::numeric_limits<OsHandle>::max() + 1;
constexpr mode_t kCreateMode = 0666;  // narrowed by the user's umask
constexpr std::uint64_t kMaxPosition = std::numeric_limits<std::uint32_t>::max();
constexpr mode_t kPermissionBits = 07777;
// Names CreateUnique tries before it gives up (each taken name costs one).
constexpr int kUniqueTries = 100;
constexpr char kNameCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::uint64_t kNameCharacterCount = sizeof kNameCharacters - 1;

// Kept position plus one of each handle the table has open, 0 for every
// other; only pages of handles in use are ever touched.
std::uint64_t g_position[kHandleLimit];
// Whether each handle the table has open was found, by Identify, to be a
// regular file.
bool g_regular[kHandleLimit];

Status Errno() { return static_cast<Status>(errno); }

bool Kept(OsHandle handle) { return g_position[handle] != 0; }
std::uint64_t KeptPosition(OsHandle handle) { return g_position[handle] - 1; }
void Keep(OsHandle handle, std::uint64_t position) { g_position[handle] = position + 1; }
void Advance(OsHandle handle, std::uint64_t bytes) {
  if (Kept(handle)) g_position[handle] += bytes;
}

Status Adopt(int fd, OsHandle* handle) {
  if (!DescriptorFitsHandle(fd)) {
    ::close(fd);
    return EMFILE;
  }
  Keep(static_cast<OsHandle>(fd), 0);
  g_regular[fd] = false;
  *handle = static_cast<OsHandle>(fd);
  return 0;
}

// The open(2) flags of an access value, added to `flags`; false for an
// access the facility does not define.
bool AddAccessFlags(std::uint8_t access, int& flags) {
  switch (access & AccessMask) {
    case AccessRead: flags |= O_RDONLY; return true;
    case AccessWrite: flags |= O_WRONLY; return true;
    case AccessReadWrite: flags |= O_RDWR; return true;
    default: return false;
  }
}

Status PosixOpen(const char* name, std::uint8_t access, OsHandle* handle) {
  int flags = O_CLOEXEC;
  if (!AddAccessFlags(access, flags)) return EINVAL;
  // AccessDenyWrite has no POSIX counterpart: it is accepted and ignored.
  int fd;
  do {
    fd = ::open(name, flags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Errno();
  return Adopt(fd, handle);
}

Status OpenNewAt(int directory, const char* name, int flags, OsHandle* handle) {
  int fd;
  do {
    fd = ::openat(directory, name, O_RDWR | O_CREAT | O_CLOEXEC | flags, kCreateMode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Errno();
  return Adopt(fd, handle);
}

Status OpenNew(const char* name, int flags, OsHandle* handle) {
  return OpenNewAt(AT_FDCWD, name, flags, handle);
}

Status PosixCreate(const char* name, OsHandle* handle) {
  return OpenNew(name, O_TRUNC, handle);
}

// The characters come from the clock, an address of the process (placed
// at random where the system does so) and a counter, mixed; none of them
// costs a system call. O_EXCL, not the choice, is what makes the file the
// caller's own: a name taken by another process costs one more try.
Status CreateUniqueIn(int directory, char* name, OsHandle* handle) {
  static std::uint64_t counter = 0;
  const std::size_t length = std::strlen(name);
  constexpr std::size_t kMarkLength = sizeof UniqueNameMark - 1;
  if (length < kMarkLength || std::strcmp(name + length - kMarkLength, UniqueNameMark) != 0) {
    return EINVAL;
  }
  char* mark = name + length - kMarkLength;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::uint64_t seed = static_cast<std::uint64_t>(now.tv_nsec) ^
                       static_cast<std::uint64_t>(now.tv_sec) << 20 ^
                       static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&now)) << 24;
  Status status = EEXIST;
  for (int attempt = 0; attempt < kUniqueTries && status == EEXIST; ++attempt) {
    std::uint64_t mix = seed + ++counter * 0x9E3779B97F4A7C15ull;
    mix ^= mix >> 29;
    mix *= 0xBF58476D1CE4E5B9ull;
    mix ^= mix >> 32;
    for (std::size_t i = 0; i < kMarkLength; ++i) {
      mark[i] = kNameCharacters[mix % kNameCharacterCount];
      mix /= kNameCharacterCount;
    }
    status = OpenNewAt(directory, name, O_EXCL, handle);
  }
  return status;
}

Status PosixCreateUnique(char* name, OsHandle* handle) {
  return CreateUniqueIn(AT_FDCWD, name, handle);
}

Status PosixSetPermissions(OsHandle handle, std::uint16_t permissions) {
  if (::fchmod(handle, static_cast<mode_t>(permissions) & kPermissionBits) != 0) {
    return Errno();
  }
  return 0;
}

void Describe(const struct stat& info, FileIdentity* identity) {
  identity->Device = static_cast<std::uint64_t>(info.st_dev);
  identity->Inode = static_cast<std::uint64_t>(info.st_ino);
  identity->Permissions = static_cast<std::uint16_t>(info.st_mode & kPermissionBits);
  identity->Owner = static_cast<std::uint32_t>(info.st_uid);
  identity->Group = static_cast<std::uint32_t>(info.st_gid);
  identity->Size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
  if (S_ISREG(info.st_mode)) {
    identity->Type = FileType::Regular;
  } else if (S_ISDIR(info.st_mode)) {
    identity->Type = FileType::Directory;
  } else if (S_ISLNK(info.st_mode)) {
    identity->Type = FileType::SymbolicLink;
  } else if (S_ISCHR(info.st_mode)) {
    identity->Type = FileType::CharacterDevice;
  } else if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) {
    identity->Type = FileType::Stream;
  } else {
    identity->Type = FileType::Other;
  }
}

Status PosixIdentify(OsHandle handle, FileIdentity* identity) {
  struct stat info;
  if (::fstat(handle, &info) != 0) return Errno();
  Describe(info, identity);
  if (Kept(handle)) g_regular[handle] = S_ISREG(info.st_mode);
  return 0;
}

Status PosixIdentifyPath(const char* name, bool followLinks, FileIdentity* identity) {
  struct stat info;
  int result = followLinks ? ::stat(name, &info) : ::lstat(name, &info);
  if (result != 0) return Errno();
  Describe(info, identity);
  return 0;
}

Status PosixReadLink(const char* name, char* buffer, std::uint16_t capacity,
                     std::uint16_t* length) {
  ssize_t n = ::readlink(name, buffer, capacity);
  if (n < 0) return Errno();
  // A target that fills the buffer may have been cut.
  if (static_cast<std::size_t>(n) >= capacity) return ENAMETOOLONG;
  *length = static_cast<std::uint16_t>(n);
  return 0;
}

Status PosixRename(const char* from, const char* to) {
  if (::rename(from, to) != 0) return Errno();
  return 0;
}

Status PosixRemove(const char* name) {
  if (::unlink(name) != 0) return Errno();
  return 0;
}

Status PosixMayWrite(WritableName name) {
  if (::faccessat(AT_FDCWD, name.Name, W_OK, AT_EACCESS) != 0) return Errno();
  return 0;
}

// The facility takes a read that brings fewer bytes than it asked for as
// the end of the file. A pipe or a FIFO hands over only what its writer has
// written so far, so the read goes on until the request is filled or the
// data ends; bytes read before a failure are lost with the failure. A
// regular file's short read is its end already, so a handle known to be
// one is spared the read that would only say so.
Status PosixRead(OsHandle handle, void* buffer, std::uint16_t count,
                 std::uint16_t* got) {
  std::uint16_t total = 0;
  Status failure = 0;
  while (total < count) {
    ssize_t n = ::read(handle, static_cast<char*>(buffer) + total, count - total);
    if (n < 0 && errno == EINTR) continue;
    // A descriptor the parent left non-blocking (standard input) is
    // waited on, as a blocking one would be.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (Status waited = WaitUntilReadable(handle); waited == 0) continue;
    }
    if (n < 0) {
      failure = Errno();
      break;
    }
    if (n == 0) break;
    total = static_cast<std::uint16_t>(total + n);
    if (g_regular[handle]) break;
  }
  // The kernel's position has moved past everything read, a failure or
  // not; the kept position follows it.
  Advance(handle, total);
  if (failure != 0) return failure;
  if (Kept(handle) && KeptPosition(handle) > kMaxPosition) return EOVERFLOW;
  *got = total;
  return 0;
}

// A write that takes only part of its bytes is followed by one for the
// rest, as a pipe or a signal can cut a write short. Where that one fails
// (a full disk, a file-size limit), the write has still taken what it
// took: it succeeds with the smaller count, and the caller that writes
// the rest meets the failure and its reason. Only a write that takes
// nothing fails.
Status PosixWrite(OsHandle handle, const void* buffer, std::uint16_t count,
                  std::uint16_t* put) {
  if (Kept(handle) && KeptPosition(handle) + count > kMaxPosition) return EOVERFLOW;
  std::uint16_t total = 0;
  while (total < count) {
    ssize_t n = ::write(handle, static_cast<const char*>(buffer) + total, count - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (total == 0) return Errno();
      break;
    }
    if (n == 0) break;
    total = static_cast<std::uint16_t>(total + n);
  }
  Advance(handle, total);
  *put = total;
  return 0;
}

Status PosixSeek(OsHandle handle, std::uint8_t method, std::uint32_t offset,
                 std::uint32_t* position) {
  if (method == SeekFromCurrent && offset == 0 && Kept(handle)) {
    if (KeptPosition(handle) > kMaxPosition) return EOVERFLOW;
    *position = static_cast<std::uint32_t>(KeptPosition(handle));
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
  if (Kept(handle)) Keep(handle, static_cast<std::uint64_t>(result));
  if (static_cast<std::uint64_t>(result) > kMaxPosition) return EOVERFLOW;
  *position = static_cast<std::uint32_t>(result);
  return 0;
}

Status PosixClose(OsHandle handle) {
  // A close interrupted by a signal has still released the descriptor on
  // Linux, so it is not repeated. The kept position goes with the handle
  // whatever close says.
  g_position[handle] = 0;
  g_regular[handle] = false;
  if (::close(handle) < 0) return Errno();
  return 0;
}

// "" is the current directory.
const char* DirectoryName(const char* path) { return path[0] == '\0' ? "." : path; }

Status PosixOpenDirectory(const char* path, OsHandle* directory) {
  int fd;
  do {
    fd = ::open(DirectoryName(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Errno();
  return Adopt(fd, directory);
}

Status PosixOpenAt(OsHandle directory, const char* name, std::uint8_t access,
                   OsHandle* handle) {
  int flags = O_CLOEXEC | O_NOFOLLOW;
  if (!AddAccessFlags(access, flags)) return EINVAL;
  int fd;
  do {
    fd = ::openat(directory, name, flags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Errno();
  return Adopt(fd, handle);
}

Status PosixCreateUniqueAt(OsHandle directory, char* name, OsHandle* handle) {
  return CreateUniqueIn(directory, name, handle);
}

Status PosixIdentifyAt(OsHandle directory, const char* name, FileIdentity* identity) {
  struct stat info;
  if (::fstatat(directory, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return Errno();
  Describe(info, identity);
  return 0;
}

Status PosixRenameAt(OsHandle directory, const char* from, const char* to) {
  if (::renameat(directory, from, directory, to) != 0) return Errno();
  return 0;
}

Status PosixRemoveAt(OsHandle directory, const char* name) {
  if (::unlinkat(directory, name, 0) != 0) return Errno();
  return 0;
}

Status PosixMayWriteAt(OsHandle directory, const char* name) {
  if (::faccessat(directory, name, W_OK, AT_EACCESS) != 0) return Errno();
  return 0;
}

Status PosixSetOwner(OsHandle handle, std::uint32_t owner, std::uint32_t group) {
  if (::fchown(handle, static_cast<uid_t>(owner), static_cast<gid_t>(group)) != 0) {
    return Errno();
  }
  return 0;
}

Status PosixSync(OsHandle handle) {
  int result;
  do {
    result = ::fsync(handle);
  } while (result != 0 && errno == EINTR);
  if (result != 0) return Errno();
  return 0;
}

// By name: a table filled by position would compile with two services of
// one type (Remove, MayWrite) changed round.
const OsFileServices kPosixServices = {
    .Open = PosixOpen,
    .Create = PosixCreate,
    .Read = PosixRead,
    .Write = PosixWrite,
    .Seek = PosixSeek,
    .Close = PosixClose,
    .CreateUnique = PosixCreateUnique,
    .SetPermissions = PosixSetPermissions,
    .Identify = PosixIdentify,
    .IdentifyPath = PosixIdentifyPath,
    .ReadLink = PosixReadLink,
    .Rename = PosixRename,
    .Remove = PosixRemove,
    .MayWrite = PosixMayWrite,
    .KnownPositions = g_position,
    .OpenDirectory = PosixOpenDirectory,
    .OpenAt = PosixOpenAt,
    .CreateUniqueAt = PosixCreateUniqueAt,
    .IdentifyAt = PosixIdentifyAt,
    .RenameAt = PosixRenameAt,
    .RemoveAt = PosixRemoveAt,
    .MayWriteAt = PosixMayWriteAt,
    .SetOwner = PosixSetOwner,
    .Sync = PosixSync,
};

}  // namespace

// Defined beside the POSIX table so that it can start out pointing at it.
constinit const OsFileServices* CurrentOsTable = &kPosixServices;

const OsFileServices& PosixOsServices() { return kPosixServices; }

}  // namespace lexiform
