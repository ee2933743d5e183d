// The operating-system seam: the only place where the buffered file
// facility and the direct primitives reach the operating system.
//
// The services form one table of function pointers. Production code uses
// the POSIX table; tests install an in-memory table (see OsServicesGuard) to
// count calls and to make any chosen call fail. Each service returns 0 or an
// errno value and writes its out-arguments only on success. Beside the
// services, a table may publish the file positions it keeps, so that the
// most frequent question, where a file stands, needs no call.
#pragma once

#include <cstdint>

#include "buffile/status.h"

namespace lexiform {

using OsHandle = std::uint16_t;

// Whether a descriptor of the system can be held in an OsHandle; one that
// cannot is closed again and its open fails with EMFILE.
constexpr bool DescriptorFitsHandle(long descriptor) {
  return descriptor >= 0 && descriptor <= 0xFFFF;
}

// Methods of a move of the file position.
inline constexpr std::uint8_t SeekFromStart = 0;
inline constexpr std::uint8_t SeekFromCurrent = 1;
inline constexpr std::uint8_t SeekFromEnd = 2;

// Low two bits of an open's access value.
inline constexpr std::uint8_t AccessRead = 0;
inline constexpr std::uint8_t AccessWrite = 1;
inline constexpr std::uint8_t AccessReadWrite = 2;
inline constexpr std::uint8_t AccessMask = 0x03;
// Sharing bit: denies other openers write access where the platform knows
// such a thing.
inline constexpr std::uint8_t AccessDenyWrite = 0x20;

// What the operating system tells of a file: which file it is (device and
// inode), its type, its permission bits, its owner and group and its size.
// A Stream is a pipe, a FIFO or a socket: bytes that go by once and cannot
// be repositioned.
enum class FileType : std::uint8_t {
  Regular, Directory, SymbolicLink, CharacterDevice, Stream, Other
};
struct FileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  FileType Type = FileType::Other;
  std::uint16_t Permissions = 0;  // the low twelve bits of the file's mode
  std::uint32_t Owner = 0;        // user and group numbers
  std::uint32_t Group = 0;
  std::uint64_t Size = 0;         // bytes, for a regular file
};
inline bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.Device == b.Device && a.Inode == b.Inode;
}

// The name under which the system opens the process's standard input.
inline constexpr char StandardInputPath[] = "/dev/stdin";

// Handles of the process's standard input, output and error.
inline constexpr OsHandle StandardInputHandle = 0;
inline constexpr OsHandle StandardOutputHandle = 1;
inline constexpr OsHandle StandardErrorHandle = 2;

// The six characters at the end of a name that CreateUnique replaces.
inline constexpr char UniqueNameMark[] = "XXXXXX";

// The name MayWrite asks about. A type of its own, taken from the name as it
// is, so that MayWrite and Remove, which both take a name, cannot be given
// one for the other.
struct WritableName {
  WritableName(const char* name) : Name(name) {}  // NOLINT: converts on purpose
  const char* Name;
};

// Positions are 32-bit: no read or write moves a handle's position past
// the largest 32-bit value; one that would fails with EOVERFLOW. A handle
// that is closed or was never opened has no position of the table's own:
// every service on it reaches the operating system and returns its error.
struct OsFileServices {
  // Opens an existing file; `access` holds the access value in its low two
  // bits and may carry the sharing bit.
  Status (*Open)(const char* name, std::uint8_t access, OsHandle* handle);
  // Creates a normal file, or truncates an existing one, open for reading
  // and writing.
  Status (*Create)(const char* name, OsHandle* handle);
  // Reads up to `count` bytes; `got` is 0 at the end of the file.
  Status (*Read)(OsHandle handle, void* buffer, std::uint16_t count,
                 std::uint16_t* got);
  // Writes `count` bytes; `put` may come back smaller (a full disk).
  Status (*Write)(OsHandle handle, const void* buffer, std::uint16_t count,
                  std::uint16_t* put);
  // Moves the position by `offset` from the start (taken as unsigned) or
  // from the current position or the end (taken as signed), and reports
  // the new position.
  Status (*Seek)(OsHandle handle, std::uint8_t method, std::uint32_t offset,
                 std::uint32_t* position);
  Status (*Close)(OsHandle handle);
  // Creates a new file that no other name has, open for reading and
  // writing, with the permissions a created file gets (0666 less the
  // umask): `name` ends in UniqueNameMark, which is replaced in place by
  // characters that make the name one that did not exist.
  Status (*CreateUnique)(char* name, OsHandle* handle);
  // Sets the permission bits (the low twelve bits of the mode) of an open
  // file.
  Status (*SetPermissions)(OsHandle handle, std::uint16_t permissions);
  // The identity of an open file.
  Status (*Identify)(OsHandle handle, FileIdentity* identity);
  // The identity of a named file; of the link itself, when `name` is a
  // symbolic link and `followLinks` is false.
  Status (*IdentifyPath)(const char* name, bool followLinks, FileIdentity* identity);
  // The target of a symbolic link, `length` bytes without a NUL; a target
  // longer than `capacity` fails with ENAMETOOLONG.
  Status (*ReadLink)(const char* name, char* buffer, std::uint16_t capacity,
                     std::uint16_t* length);
  // Gives the file `from` the name `to` in one step, replacing a file of
  // that name.
  Status (*Rename)(const char* from, const char* to);
  // Removes a name.
  Status (*Remove)(const char* name);
  // Whether the process, by its effective identity, may open the named
  // file for writing: 0, or the error such an open would meet.
  Status (*MayWrite)(WritableName name);
  // Null, or a table by handle that tells the position of an open handle
  // without a call: the entry holds the position plus one, as Seek would
  // report it for a zero move from the current position. An entry of 0,
  // or of more than 32 bits can hold, tells nothing (the handle is not
  // open, or its position is past what 32 bits hold), and Seek answers.
  // The buffered write block asks for its file's position before every
  // record the compiler writes; a service that keeps the positions anyway
  // lets that question be answered without a call.
  const std::uint64_t* KnownPositions;

  // Services relative to an open directory, so that a file is replaced in
  // the directory that was looked at, whatever its name comes to mean
  // meanwhile. `name` is one component, without a slash.
  //
  // Opens a directory for use by the services below; "" is the current
  // directory.
  Status (*OpenDirectory)(const char* path, OsHandle* directory);
  // Opens an existing file of the directory for reading (`access` as in
  // Open); a symbolic link is not followed.
  Status (*OpenAt)(OsHandle directory, const char* name, std::uint8_t access,
                   OsHandle* handle);
  // CreateUnique in the directory: `name` ends in UniqueNameMark.
  Status (*CreateUniqueAt)(OsHandle directory, char* name, OsHandle* handle);
  // The identity of a name of the directory; of the link itself, when it
  // is a symbolic link.
  Status (*IdentifyAt)(OsHandle directory, const char* name, FileIdentity* identity);
  // Rename within the directory, replacing a file named `to`.
  Status (*RenameAt)(OsHandle directory, const char* from, const char* to);
  Status (*RemoveAt)(OsHandle directory, const char* name);
  // MayWrite for a name of the directory.
  Status (*MayWriteAt)(OsHandle directory, const char* name);
  // Gives an open file the owner and group numbers; EPERM where the
  // process may not.
  Status (*SetOwner)(OsHandle handle, std::uint32_t owner, std::uint32_t group);
  // Waits until the data of an open file (or the names of an open
  // directory) are stored.
  Status (*Sync)(OsHandle handle);
};

// The table every operation of the facility calls through: the POSIX table
// from the start (set by constant initialisation, before any code runs),
// another one while an OsServicesGuard lives. Positions are asked for
// while records are written, so the table is a plain pointer, read inline
// without a call.
extern const OsFileServices* CurrentOsTable;
inline const OsFileServices& CurrentOsServices() { return *CurrentOsTable; }

// The table that calls the POSIX file services.
const OsFileServices& PosixOsServices();

// Installs a table for the guard's lifetime and restores the previous one.
class OsServicesGuard {
 public:
  explicit OsServicesGuard(const OsFileServices& services);
  ~OsServicesGuard();
  OsServicesGuard(const OsServicesGuard&) = delete;
  OsServicesGuard& operator=(const OsServicesGuard&) = delete;

 private:
  const OsFileServices* previous_;
};

}  // namespace lexiform
