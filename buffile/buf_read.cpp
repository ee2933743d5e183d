// The reading side of a FileBlock: refilling, handing out bytes and lines,
// and repositioning.
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "buffile/file_block.h"

namespace lexiform {

// Serves bytes and lines from one buffer load, whose header fields Pos and Remaining move together
// as bytes are taken. BufFill replaces the load and records its file offset in BufferStart, which
// BufSeekRead later uses to move within the load without a system call. The byte and line readers
// refill only once Remaining is 0, since BufFill drops unread bytes. AtEof blocks further refills
// until a seek outside the load clears it.
Status BufFill(FileBlock* Block) {
  if (Block->AtEof != 0) return BufStatusEof;
  const OsFileServices& os = CurrentOsServices();
  std::uint32_t position = 0;
  Status status = os.Seek(Block->Handle, SeekFromCurrent, 0, &position);
  if (status != 0) return status;
  Block->BufferStart = position;
  Block->AtEof = 0;
  std::uint16_t capacity = BlockCapacity(Block);
  std::uint16_t got = 0;
  status = os.Read(Block->Handle, BlockBytes(Block) + FileBlockHeaderSize,
                   capacity, &got);
  Block->Pos = FileBlockHeaderSize;
  if (status != 0) {
    Block->DataCount = 0;
    Block->Remaining = 0;
    return status;
  }
  // Every byte handed out must have an offset that 32 bits hold.
  if (std::uint64_t{position} + got > UINT32_MAX) {
    Block->DataCount = 0;
    Block->Remaining = 0;
    return EOVERFLOW;
  }
  Block->DataCount = got;
  Block->Remaining = got;
  // A short read marks the last load. With a capacity of 512, a 1024-byte file gives two full
  // loads, so only a third, empty one sets AtEof, still with status 0.
  if (got < capacity) Block->AtEof = 1;
  return 0;
}

Status BufGetCharRefill(FileBlock* Block, std::uint8_t* Byte) {
  if (Block->Remaining == 0) {
    if (Block->AtEof != 0) return BufStatusEof;
    Status status = BufFill(Block);
    if (status != 0) return status;
    // Catches that empty load; past this check Remaining is above 0.
    if (Block->DataCount == 0) return BufStatusEof;
  }
  return BufGetChar(Block, Byte);
}

Status BufReadLineSpill(FileBlock* Block, std::uint8_t* Buffer,
                        std::uint16_t* Count, std::int16_t Max) {
  // The buffered bytes are scanned for the line end in place; only a
  // refill and the byte after a LineEnd[0] go through BufGetChar.
  int stored = 0;
  Status failure = 0;
  std::uint8_t byte = 0;
  for (;;) {
    // A line of exactly Max bytes leaves its line end unread: with Max 3, "abc" CR LF stores 3
    // bytes and the next call returns an empty line.
    if (stored >= Max) break;
    if (Block->Remaining == 0) {
      failure = BufGetChar(Block, &byte);
      if (failure != 0) goto failed;
      // The byte was fetched only to force the refill; stepping back lets the scan below see it.
      BufUngetChar(Block);
    }
    std::uint8_t* next = BlockBytes(Block) + Block->Pos;
    std::size_t room = static_cast<std::size_t>(Max - stored);
    std::size_t span = Block->Remaining < room ? Block->Remaining : room;
    const void* hit = std::memchr(next, LineEnd[0], span);
    std::size_t taken =
        hit ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - next)
            : span;
    std::memcpy(Buffer + stored, next, taken);
    stored += static_cast<int>(taken);
    Block->Pos = static_cast<std::uint16_t>(Block->Pos + taken);
    Block->Remaining = static_cast<std::uint16_t>(Block->Remaining - taken);
    if (hit != nullptr) {
      // Step over LineEnd[0]; the byte after it belongs to the line end
      // only when it is LineEnd[1].
      ++Block->Pos;
      --Block->Remaining;
      failure = BufGetChar(Block, &byte);
      if (failure != 0) goto failed;
      if (byte != LineEnd[1]) BufUngetChar(Block);
      break;
    }
  }
  *Count = static_cast<std::uint16_t>(stored);
  return 0;

failed:
  // End of file after stored bytes counts as success: "ab" 0x1A gives 2 bytes and status 0, a lone
  // 0x1A gives 0 bytes and BufStatusEof. Other failures keep their status.
  if (failure == BufStatusEof && stored > 0) {
    if (Buffer[stored - 1] == EndOfFileMark) --stored;
    if (stored > 0) failure = 0;
  }
  *Count = static_cast<std::uint16_t>(stored);
  return failure;
}

Status BufSeekRead(FileBlock* Block, std::uint8_t Method,
                   std::uint16_t OffsetLow, std::uint16_t OffsetHigh) {
  std::uint32_t target = JoinHalves(OffsetLow, OffsetHigh);
  if (Method == SeekFromStart) {
    std::uint32_t into = target - Block->BufferStart;  // modulo 2^32
    // With BufferStart 1000 and DataCount 512, target 1200 gives Pos 220 and Remaining 312, while
    // 900 wraps to a huge value and fails the test.
    if (into <= Block->DataCount) {
      Block->Pos = static_cast<std::uint16_t>(FileBlockHeaderSize + into);
      Block->Remaining = static_cast<std::uint16_t>(Block->DataCount - into);
      return 0;
    }
  }
  Block->Pos = FileBlockHeaderSize;
  Block->DataCount = 0;
  // Left at 1, this would make BufFill refuse to read at the new position.
  Block->AtEof = 0;
  Block->Remaining = 0;
  const OsFileServices& os = CurrentOsServices();
  std::uint32_t position = 0;
  Status status = os.Seek(Block->Handle, Method, target, &position);
  if (status != 0) return status;
  status = os.Seek(Block->Handle, SeekFromCurrent, 0, &position);
  if (status != 0) return status;
  Block->BufferStart = position;
  return 0;
}

}  // namespace lexiform
