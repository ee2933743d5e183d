// What writing the prepared list needs of the operating system beyond the
// file seam: learning a file's identity and kind, creating a file only if
// it is new, and putting a finished file in place of another. One table of
// function pointers, the POSIX table in production; tests install another
// to fail any chosen call. Each service returns 0 or an errno value and
// writes its out-arguments only on success.
#pragma once

#include <cstddef>
#include <cstdint>

#include "buffile/status.h"

namespace lexiform::prepare {

struct FileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  // The permission bits (07777).
  std::uint32_t Permissions = 0;
  bool Regular = false;
  bool Directory = false;
};

// Descriptor of a file open for writing.
using OutputHandle = int;
// The descriptor of the process's standard input, for its identity.
inline constexpr OutputHandle StandardInputHandle = 0;

struct OutputServices {
  // The identity of the file `path` names (links followed).
  Status (*Identify)(const char* path, FileIdentity* identity);
  Status (*IdentifyHandle)(OutputHandle handle, FileIdentity* identity);
  // Creates `path` for writing, failing with EEXIST when it exists; its
  // permissions are 0666 less the user's umask.
  Status (*CreateNew)(const char* path, OutputHandle* handle);
  // Opens an existing file for writing without truncating it: a device
  // or a pipe that cannot be replaced.
  Status (*OpenExisting)(const char* path, OutputHandle* handle);
  Status (*SetPermissions)(OutputHandle handle, std::uint32_t permissions);
  // Writes all `count` bytes or fails.
  Status (*Write)(OutputHandle handle, const void* bytes, std::size_t count);
  // Puts the written bytes on the disk.
  Status (*Sync)(OutputHandle handle);
  Status (*Close)(OutputHandle handle);
  // Puts the file `from` in the place of `to` in one step.
  Status (*Rename)(const char* from, const char* to);
  Status (*Remove)(const char* path);
};

const OutputServices& PosixOutputServices();

}  // namespace lexiform::prepare
