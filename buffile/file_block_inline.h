// The bodies of the FileBlock operations that run once per byte, line or
// record: writing in place, telling the position, handing out bytes, and
// the line window that takes nearly every line of a word list by one look
// at its bytes. Included by file_block.h; the contract is there.
#pragma once

#include <bit>
#include <cerrno>
#include <cstring>

#include "buffile/byte_vector.h"
#include "buffile/file_block.h"

namespace lexiform {

inline std::uint8_t* BlockBytes(FileBlock* block) {
  return reinterpret_cast<std::uint8_t*>(block);
}
inline std::uint16_t BlockCapacity(const FileBlock* block) {
  return static_cast<std::uint16_t>(block->BlockSize - FileBlockHeaderSize);
}

// --- Writing --------------------------------------------------------------

inline std::uint8_t* BufReserve(FileBlock* Block, std::uint16_t Count) {
  return Count < Block->Remaining ? BlockBytes(Block) + Block->Pos : nullptr;
}
inline void BufCommit(FileBlock* Block, std::uint16_t Count) {
  Block->Pos = static_cast<std::uint16_t>(Block->Pos + Count);
  Block->Remaining = static_cast<std::uint16_t>(Block->Remaining - Count);
}
inline Status BufWrite(FileBlock* Block, const void* Source, std::uint16_t Count,
                       std::uint8_t AddLineEnd) {
  if (Count < Block->Remaining && AddLineEnd != AppendLineEnd) {
    std::memcpy(BlockBytes(Block) + Block->Pos, Source, Count);
    BufCommit(Block, Count);
    return 0;
  }
  return BufWriteSpill(Block, Source, Count, AddLineEnd);
}
inline Status BufTell(FileBlock* Block, std::uint16_t* Low, std::uint16_t* High) {
  const OsFileServices& os = CurrentOsServices();
  // An entry holds the position plus one; 0 (unknown) wraps past 32 bits.
  std::uint64_t position =
      os.KnownPositions != nullptr ? os.KnownPositions[Block->Handle] - 1 : UINT64_MAX;
  if (position > UINT32_MAX) {
    std::uint32_t asked = 0;
    if (Status status = os.Seek(Block->Handle, SeekFromCurrent, 0, &asked); status != 0) {
      return status;
    }
    position = asked;
  }
  const std::uint64_t next = position + (Block->Pos - FileBlockHeaderSize);
  if (next > UINT32_MAX) return EOVERFLOW;
  *Low = static_cast<std::uint16_t>(next & 0xFFFF);
  *High = static_cast<std::uint16_t>(next >> 16);
  return 0;
}

// --- Reading --------------------------------------------------------------

inline Status BufGetChar(FileBlock* Block, std::uint8_t* Byte) {
  if (Block->Remaining > 0) {
    *Byte = BlockBytes(Block)[Block->Pos];
    ++Block->Pos;
    --Block->Remaining;
    return 0;
  }
  return BufGetCharRefill(Block, Byte);
}

inline void BufUngetChar(FileBlock* Block) {
  --Block->Pos;
  ++Block->Remaining;
}

// Bytes of the line window: a line shorter than this, with its line end
// in the buffer, is found by one look at the window's bytes.
inline constexpr int LineWindowSize = 2 * ByteVectorSize;

// Takes the line that ends within the next LineWindowSize bytes of the
// buffer, as nearly every line of a word list does, and returns true;
// otherwise returns false having changed nothing, and BufReadLineSpill
// reads the line byte by byte. The window is loaded as one vector, or two
// for a line of 16 bytes or more, and the line end found without a branch
// on the bytes. The vectors are stored to Buffer whole, the bytes past the
// line with the values they had, so the bytes past Count are left as they
// were. Needs Max of at least the window (the caller's room) and the
// window and the byte after it buffered.
//
// The loads are kept inside the buffered data by the test of Remaining,
// which the compiler cannot relate to the size of a small block it sees
// allocated, so it is told not to warn about them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
inline bool BufReadLineInBuffer(FileBlock* Block, std::uint8_t* Buffer,
                                std::uint16_t* Count, std::int16_t Max) {
  namespace bv = byte_vector;
  if (Max < LineWindowSize || Block->Remaining <= LineWindowSize) return false;
  const std::uint8_t* next = BlockBytes(Block) + Block->Pos;
  const ByteVector end = bv::Splat(LineEnd[0]);
  const ByteVector low = bv::Load(next);
  int length;
  if (const std::uint32_t ends = EqualBits(low, end); ends != 0) [[likely]] {
    length = std::countr_zero(ends);
    bv::Store(Buffer, Blend(BytesBelow(length), low, bv::Load(Buffer)));
  } else {
    const ByteVector high = bv::Load(next + ByteVectorSize);
    const std::uint32_t highEnds = EqualBits(high, end);
    if (highEnds == 0) return false;
    length = ByteVectorSize + std::countr_zero(highEnds);
    bv::Store(Buffer, low);
    bv::Store(Buffer + ByteVectorSize, Blend(BytesBelow(length - ByteVectorSize), high,
                                             bv::Load(Buffer + ByteVectorSize)));
  }
  // A branch rather than a sum: the second line-end byte is nearly always
  // there, and the next line's search then need not wait for its load.
  int used = length + 1;
  if (next[length + 1] == LineEnd[1]) [[likely]] ++used;
  Block->Pos = static_cast<std::uint16_t>(Block->Pos + used);
  Block->Remaining = static_cast<std::uint16_t>(Block->Remaining - used);
  *Count = static_cast<std::uint16_t>(length);
  return true;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

inline Status BufReadLineBytes(FileBlock* Block, std::uint8_t* Buffer,
                               std::uint16_t* Count, std::int16_t Max) {
  if (BufReadLineInBuffer(Block, Buffer, Count, Max)) return 0;
  return BufReadLineSpill(Block, Buffer, Count, Max);
}

inline Status BufReadLine(FileBlock* Block, std::uint8_t* Line, std::int16_t Max) {
  std::uint16_t count = 0;
  Status status = BufReadLineBytes(Block, Line + 1, &count, Max);
  Line[0] = static_cast<std::uint8_t>(count & 0xFF);
  return status;
}

inline std::uint32_t JoinHalves(std::uint16_t Low, std::uint16_t High) {
  return static_cast<std::uint32_t>(High) << 16 | Low;
}

}  // namespace lexiform
