// The buffered file facility: FileBlock and its core operations.
//
// A FileBlock is one piece of caller-supplied memory: a 20-byte control
// header followed directly by the data buffer. Reading hands out bytes and
// text lines from the buffer and refills it one whole buffer at a time;
// writing collects bytes in the buffer and hands them to the operating
// system when the buffer cannot take the next write, on request, before a
// repositioning and at close. The facility owns nothing: every block is the
// caller's. It never prints, never allocates and never ends the process;
// every failure comes back as a Status. All operating-system calls go
// through the seam of os_services.h.
//
// A block serves one direction while it is open. Positions inside a block
// (Pos) count from the block's first byte, so the first data byte is at
// position 20.
//
// This header is the contract. The bodies of the operations that run once
// per byte, line or record (writing in place, telling the position,
// handing out bytes and lines) are in file_block_inline.h, which it
// includes at its end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "buffile/os_services.h"
#include "buffile/status.h"

namespace lexiform {

// The control header. Its layout is part of the facility's interface and is
// fixed below by static_assert; multi-byte fields are little-endian.
struct FileBlock {
  std::uint16_t BlockSize;  // size of the whole block, header included
  std::uint16_t Handle;     // the operating system's handle of the file
  // Reading: next byte to hand out. Writing: next free byte; the bytes at
  // 20 to Pos - 1 are pending for the file.
  std::uint16_t Pos;
  std::uint16_t DataCount;  // reading: bytes the last refill brought
  // Reading: bytes not yet handed out. Writing: free bytes left (0 after an
  // open without create, until the first flush).
  std::uint16_t Remaining;
  std::uint16_t AtEof;      // reading: 1 when the buffer holds the file's last data
  std::uint8_t KeptMode;    // open mode AND 0x73; 1 makes BufClose flush
  std::uint8_t Reserved;    // never touched
  std::uint16_t ReservedWord;  // zeroed by open and rewind, never read
  std::uint32_t BufferStart;   // reading: file offset of the byte at position 20
};

inline constexpr std::uint16_t FileBlockHeaderSize = 20;
static_assert(sizeof(FileBlock) == FileBlockHeaderSize);
static_assert(offsetof(FileBlock, BlockSize) == 0);
static_assert(offsetof(FileBlock, Handle) == 2);
static_assert(offsetof(FileBlock, Pos) == 4);
static_assert(offsetof(FileBlock, DataCount) == 6);
static_assert(offsetof(FileBlock, Remaining) == 8);
static_assert(offsetof(FileBlock, AtEof) == 10);
static_assert(offsetof(FileBlock, KeptMode) == 12);
static_assert(offsetof(FileBlock, Reserved) == 13);
static_assert(offsetof(FileBlock, ReservedWord) == 14);
static_assert(offsetof(FileBlock, BufferStart) == 16);

// Open mode bits.
inline constexpr std::uint8_t ModeCreate = 0x04;
// Bits handed to the open service (access and the sharing bit).
inline constexpr std::uint8_t ModeOpenMask = 0x23;
// Bits kept in KeptMode.
inline constexpr std::uint8_t ModeKeptMask = 0x73;
// KeptMode that makes BufClose write out what is pending.
inline constexpr std::uint8_t KeptModeFlushOnClose = 1;

// The process-wide line terminator pair, CR LF from the start. When
// writing, a second byte of 0 stands for a one-byte line end.
inline constexpr std::uint8_t DefaultLineEndFirst = 0x0D;
inline constexpr std::uint8_t DefaultLineEndSecond = 0x0A;
extern std::uint8_t LineEnd[2];

// End-of-file marker dropped from the very end of the last line.
inline constexpr std::uint8_t EndOfFileMark = 0x1A;

// AddLineEnd value of BufWrite that appends the line end.
inline constexpr std::uint8_t AppendLineEnd = 1;

// Block memory and its bytes.
inline std::uint8_t* BlockBytes(FileBlock* block);
inline std::uint16_t BlockCapacity(const FileBlock* block);

// Memory for one block of Size bytes, for callers that keep blocks in
// fixed storage (tests, tools). The facility itself never allocates.
template <std::size_t Size>
struct alignas(FileBlock) FileBlockStorage {
  static_assert(Size > FileBlockHeaderSize && Size <= 65535);
  unsigned char Bytes[Size];
  FileBlock* Block() { return reinterpret_cast<FileBlock*>(Bytes); }
};

// --- Opening and closing -------------------------------------------------

// `Name` is a length-prefixed string whose characters hold the file name
// followed by a NUL; the length byte is not consulted.
Status BufOpen(const std::uint8_t* Name, std::uint8_t Mode, FileBlock* Block,
               std::uint16_t BlockSize);
// Flushes first when KeptMode is 1; a failed flush still closes the file
// and its status is the one returned.
Status BufClose(FileBlock* Block);

// --- Writing --------------------------------------------------------------

Status BufFlush(FileBlock* Block);
Status BufPutChar(FileBlock* Block, std::uint8_t Byte);
// Room to build bytes in place: the free space of the buffer when Count
// bytes would go there by a BufWrite (Count < Remaining), else nullptr.
// BufCommit then takes the first Count bytes placed there, exactly as a
// BufWrite of them would; bytes placed but not taken are never written.
inline std::uint8_t* BufReserve(FileBlock* Block, std::uint16_t Count);
inline void BufCommit(FileBlock* Block, std::uint16_t Count);
// Appends Count bytes, then the line end when AddLineEnd is
// AppendLineEnd. Bytes that fit the free space (with room to spare) are
// copied in place; the compiler writes every record this way. A write that
// would fill the free space exactly first writes out what is pending; one
// of the buffer's capacity or more goes straight to the file.
inline Status BufWrite(FileBlock* Block, const void* Source, std::uint16_t Count,
                       std::uint8_t AddLineEnd);
// BufWrite's path for everything that does not simply fit: flushing,
// writing a large block straight to the file, and the line end.
Status BufWriteSpill(FileBlock* Block, const void* Source, std::uint16_t Count,
                     std::uint8_t AddLineEnd);
// Writes out what is pending, then moves the file position.
Status BufSeek(FileBlock* Block, std::uint8_t Method, std::uint16_t OffsetLow,
               std::uint16_t OffsetHigh);
// The file offset at which the next byte written will land. The compiler
// tells it for every record an index entry points at. The file's position
// comes from the services' known positions when they keep them, else from
// a zero move. An offset that 32 bits cannot hold, the pending bytes
// counted, fails with EOVERFLOW.
inline Status BufTell(FileBlock* Block, std::uint16_t* Low, std::uint16_t* High);

// --- Reading --------------------------------------------------------------

// Refills the whole buffer from the operating system's position; bytes
// not yet handed out are dropped.
Status BufFill(FileBlock* Block);

// Hands out one byte in `Byte` with status 0, or fails with -1 or an
// operating-system code and leaves `Byte` alone.
inline Status BufGetChar(FileBlock* Block, std::uint8_t* Byte);
// BufGetChar when the buffer is empty: refills it first.
Status BufGetCharRefill(FileBlock* Block, std::uint8_t* Byte);

// Steps back over the byte just handed out; valid only directly after a
// successful BufGetChar.
inline void BufUngetChar(FileBlock* Block);

// Reads one line of at most `Max` bytes into `Buffer`. `Count` is written
// on every return. Line ends are LineEnd[0], optionally followed by
// LineEnd[1]; a 0x1A that is the last byte of the file's last line is
// dropped. Bytes of `Buffer` past the line may be rewritten with the
// values they had.
inline Status BufReadLineBytes(FileBlock* Block, std::uint8_t* Buffer,
                               std::uint16_t* Count, std::int16_t Max);
// BufReadLineBytes for any line, scanned byte by byte: refills, a line end
// at the very end of the buffer, a line of `Max` bytes or more, the end of
// the file. It is the plain form the fast path is held against.
Status BufReadLineSpill(FileBlock* Block, std::uint8_t* Buffer,
                        std::uint16_t* Count, std::int16_t Max);

// The same into a length-prefixed string (`Line[0]` is the length byte,
// set on every return); `Max` is at most the string's capacity and 255.
inline Status BufReadLine(FileBlock* Block, std::uint8_t* Line, std::int16_t Max);

// Repositions a block being read. A target inside the buffered span only
// moves Pos. For Method 1 and 2 the target is not compared with the
// buffered span: the buffer is dropped and the operating system moves by
// the method from the end of the buffered data (its own position).
Status BufSeekRead(FileBlock* Block, std::uint8_t Method,
                   std::uint16_t OffsetLow, std::uint16_t OffsetHigh);

// Joins the two 16-bit halves that cross the interface.
inline std::uint32_t JoinHalves(std::uint16_t Low, std::uint16_t High);

}  // namespace lexiform

#include "buffile/file_block_inline.h"
