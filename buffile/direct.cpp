// Direct file primitives: each one is a single call of the seam.
//
// They go through CurrentOsServices() like the buffered operations, never
// around it, so that the POSIX table's kept position of a handle stays
// right when direct and buffered operations share it, and so that tests
// can count and fail every call.
#include "buffile/direct.h"

#include "buffile/file_block.h"

namespace lexiform {

namespace {

// A move by this many bytes from the current position tells the position
// without changing it; from the end it reaches the end.
constexpr std::uint32_t kNoMove = 0;

constexpr std::uint32_t kLowHalfMask = 0xFFFF;
constexpr int kHalfBits = 16;

// The characters after the length byte form a NUL-ended name.
const char* NameChars(const std::uint8_t* Name) {
  return reinterpret_cast<const char*>(Name + 1);
}

}  // namespace

Status DirectOpen(const std::uint8_t* Name, std::uint8_t Mode,
                  OsHandle* Handle) {
  // A local first, so that a failed open cannot leave anything in *Handle
  // whatever the service does with its out-argument.
  OsHandle handle = 0;
  Status status = CurrentOsServices().Open(NameChars(Name), Mode, &handle);
  if (status != 0) return status;
  *Handle = handle;
  return 0;
}

Status DirectCreate(const std::uint8_t* Name, OsHandle* Handle) {
  OsHandle handle = 0;
  Status status = CurrentOsServices().Create(NameChars(Name), &handle);
  if (status != 0) return status;
  *Handle = handle;
  return 0;
}

Status DirectRead(void* Buffer, OsHandle Handle, std::uint16_t Count,
                  std::uint16_t* Transferred) {
  std::uint16_t got = 0;
  Status status = CurrentOsServices().Read(Handle, Buffer, Count, &got);
  if (status != 0) return status;
  *Transferred = got;
  return 0;
}

Status DirectWrite(const void* Buffer, OsHandle Handle, std::uint16_t Count,
                   std::uint16_t* Transferred) {
  std::uint16_t put = 0;
  Status status = CurrentOsServices().Write(Handle, Buffer, Count, &put);
  if (status != 0) return status;
  *Transferred = put;
  return 0;
}

Status DirectClose(OsHandle Handle) { return CurrentOsServices().Close(Handle); }

Status DirectSeek(OsHandle Handle, std::uint8_t Method,
                  std::uint16_t OffsetLow, std::uint16_t OffsetHigh) {
  std::uint32_t position = 0;
  return CurrentOsServices().Seek(Handle, Method,
                                  JoinHalves(OffsetLow, OffsetHigh), &position);
}

Status DirectSeekEnd(OsHandle Handle) {
  std::uint32_t position = 0;
  return CurrentOsServices().Seek(Handle, SeekFromEnd, kNoMove, &position);
}

Status DirectTell(OsHandle Handle, std::uint16_t* Low, std::uint16_t* High) {
  std::uint32_t position = 0;
  Status status =
      CurrentOsServices().Seek(Handle, SeekFromCurrent, kNoMove, &position);
  if (status != 0) return status;
  *Low = static_cast<std::uint16_t>(position & kLowHalfMask);
  *High = static_cast<std::uint16_t>(position >> kHalfBits);
  return 0;
}

}  // namespace lexiform
