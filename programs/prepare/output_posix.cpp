// The POSIX output services.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "programs/prepare/output_services.h"

namespace lexiform::prepare {

namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the user's umask
// Leaves out the file type bits that st_mode also holds.
constexpr std::uint32_t kPermissionBits = 07777;

Status Errno() { return static_cast<Status>(errno); }

void Fill(const struct stat& info, FileIdentity* identity) {
  identity->Device = info.st_dev;
  identity->Inode = info.st_ino;
  identity->Permissions = info.st_mode & kPermissionBits;
  identity->Regular = S_ISREG(info.st_mode);
  identity->Directory = S_ISDIR(info.st_mode);
}

// stat follows symbolic links, so two names leading to one file give the same device and inode.
Status Identify(const char* path, FileIdentity* identity) {
  struct stat info;
  if (::stat(path, &info) != 0) return Errno();
  Fill(info, identity);
  return 0;
}

Status IdentifyHandle(OutputHandle handle, FileIdentity* identity) {
  struct stat info;
  if (::fstat(handle, &info) != 0) return Errno();
  Fill(info, identity);
  return 0;
}

// The handle is set only on success. The mode counts only when flags hold O_CREAT.
Status OpenWith(const char* path, int flags, OutputHandle* handle) {
  int fd;
  do {
    fd = ::open(path, flags | O_WRONLY | O_CLOEXEC, kNewFileMode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Errno();
  *handle = fd;
  return 0;
}

// O_EXCL makes a name already taken fail with EEXIST, so another file is never opened in its
// place.
Status CreateNew(const char* path, OutputHandle* handle) {
  return OpenWith(path, O_CREAT | O_EXCL, handle);
}

// Without O_TRUNC or O_CREAT, opening empties nothing and a missing name is an error.
Status OpenExisting(const char* path, OutputHandle* handle) { return OpenWith(path, 0, handle); }

// Unlike the mode given to open, these bits are not narrowed by the umask.
Status SetPermissions(OutputHandle handle, std::uint32_t permissions) {
  return ::fchmod(handle, static_cast<mode_t>(permissions)) == 0 ? 0 : Errno();
}

// A short write is carried on: if 4 of 10 bytes are taken, the next call starts at the fifth with
// 6 left. A count of 0 succeeds without a call.
Status Write(OutputHandle handle, const void* bytes, std::size_t count) {
  const char* at = static_cast<const char*>(bytes);
  while (count > 0) {
    ssize_t n = ::write(handle, at, count);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Errno();
    // A write that takes nothing would never end.
    if (n == 0) return ENOSPC;
    at += n;
    count -= static_cast<std::size_t>(n);
  }
  return 0;
}

Status Sync(OutputHandle handle) {
  if (::fsync(handle) == 0) return 0;
  // Pipes and terminals keep nothing to put on a disk.
  return errno == EINVAL || errno == EROFS ? 0 : Errno();
}

Status Close(OutputHandle handle) {
  // After a failed close the descriptor is gone all the same (Linux);
  // closing it again could close another file.
  return ::close(handle) == 0 ? 0 : Errno();
}

// An existing file at the new name is replaced in one step; both names must be on the same file
// system.
Status Rename(const char* from, const char* to) {
  return std::rename(from, to) == 0 ? 0 : Errno();
}

Status Remove(const char* path) { return ::unlink(path) == 0 ? 0 : Errno(); }

// Entries are matched by position. CreateNew and OpenExisting share a signature, as do Sync and
// Close, so swapping either pair would still compile.
constexpr OutputServices kPosix = {Identify, IdentifyHandle, CreateNew, OpenExisting,
                                   SetPermissions, Write, Sync, Close, Rename, Remove};

}  // namespace

const OutputServices& PosixOutputServices() { return kPosix; }

}  // namespace lexiform::prepare
