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
  // Null, or the position of every open handle, by handle, as Seek would
  // report it for a zero move from the current position (a value above
  // 32 bits is an overflow that Seek reports). The buffered write block
  // asks for its file's position before every record the compiler
  // writes; a service that keeps the positions anyway lets that question
  // be answered without a call.
  const std::uint64_t* KnownPositions;
};

// The table every operation of the facility calls through: the POSIX table
// from the start (set by constant initialisation, before any code runs),
// another one while an OsServicesGuard lives. The compiler asks for the
// output's position before every record, so the table is a plain pointer,
// read inline without a call.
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
