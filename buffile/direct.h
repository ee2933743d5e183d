// Direct file primitives: unbuffered operations on operating-system handles.
//
// Each primitive hands one request to one service of the operating-system
// seam (os_services.h) and gives back its result, for callers that want a
// file without a FileBlock, or that work on a block's Handle beside the
// buffered operations. The module owns nothing and keeps no state: the
// handle and its file position belong to the operating system, the buffers
// to the caller. Nothing is allocated, copied, retried or printed.
//
// Every primitive returns 0 or the failing service's error code unchanged;
// end of file and short transfers are not failures. Out-arguments are
// written only when the status is 0. No argument is checked: a NUL after
// the name, room for Count bytes at Buffer and a valid Handle are the
// caller's to ensure.
//
// 32-bit offsets and positions cross this interface as two unsigned 16-bit
// halves, the low half first.
#pragma once

#include <cstdint>

#include "buffile/os_services.h"
#include "buffile/status.h"

namespace lexiform {

// `Name` is a length-prefixed string whose characters hold the file name
// followed by a NUL; the length byte is not consulted. `Mode` reaches the
// open service unchanged: its low two bits choose the access, the higher
// ones are the operating system's sharing and inheritance bits, which this
// module gives no meaning of its own (unlike BufOpen, there is no create
// bit here).
Status DirectOpen(const std::uint8_t* Name, std::uint8_t Mode,
                  OsHandle* Handle);
// Creates a normal file, or truncates an existing one to length 0, open
// for reading and writing.
Status DirectCreate(const std::uint8_t* Name, OsHandle* Handle);

// One read of up to `Count` bytes at the file position; `Transferred` is 0
// at the end of the file.
Status DirectRead(void* Buffer, OsHandle Handle, std::uint16_t Count,
                  std::uint16_t* Transferred);
// One write of `Count` bytes at the file position. A full disk can make
// `Transferred` smaller than `Count` with status 0; comparing the two is
// the caller's task.
Status DirectWrite(const void* Buffer, OsHandle Handle, std::uint16_t Count,
                   std::uint16_t* Transferred);

Status DirectClose(OsHandle Handle);

// Moves the file position by `Method` (SeekFromStart, SeekFromCurrent,
// SeekFromEnd) and the offset OffsetHigh * 65536 + OffsetLow; the new
// position is not reported.
Status DirectSeek(OsHandle Handle, std::uint8_t Method,
                  std::uint16_t OffsetLow, std::uint16_t OffsetHigh);
// Moves the file position to the end of the file; the position (the
// file's length) is not reported.
Status DirectSeekEnd(OsHandle Handle);
// The current file position, asked for by a move of zero bytes from the
// current position.
Status DirectTell(OsHandle Handle, std::uint16_t* Low, std::uint16_t* High);

}  // namespace lexiform
