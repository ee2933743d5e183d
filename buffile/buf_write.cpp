// The writing side of a FileBlock: collecting bytes, writing them out,
// and repositioning.
#include <cstring>

#include "buffile/file_block.h"

namespace lexiform {

namespace {

// One write of `count` bytes; a write that takes fewer is a short write.
Status WriteAll(FileBlock* block, const void* source, std::uint16_t count) {
  std::uint16_t put = 0;
  Status status = CurrentOsServices().Write(block->Handle, source, count, &put);
  if (status != 0) return status;
  if (put < count) return BufStatusShortWrite;
  return 0;
}

void MarkEmpty(FileBlock* block) {
  block->Pos = FileBlockHeaderSize;
  block->Remaining = BlockCapacity(block);
}

}  // namespace

Status BufFlush(FileBlock* Block) {
  std::uint16_t pending =
      static_cast<std::uint16_t>(Block->Pos - FileBlockHeaderSize);
  if (pending != 0) {
    // On failure the header is left alone: every pending byte stays in the
    // buffer for a later flush.
    Status status =
        WriteAll(Block, BlockBytes(Block) + FileBlockHeaderSize, pending);
    if (status != 0) return status;
  }
  MarkEmpty(Block);
  return 0;
}

Status BufPutChar(FileBlock* Block, std::uint8_t Byte) {
  if (Block->Remaining == 0) {
    Status status = BufFlush(Block);
    if (status != 0) return status;
  }
  BlockBytes(Block)[Block->Pos] = Byte;
  ++Block->Pos;
  --Block->Remaining;
  return 0;
}

Status BufWriteSpill(FileBlock* Block, const void* Source, std::uint16_t Count,
                     std::uint8_t AddLineEnd) {
  // A block that would exactly fill the free space is not copied in: the
  // pending bytes go out first.
  if (Count >= Block->Remaining) {
    Status status = BufFlush(Block);
    if (status != 0) return status;
    if (Count >= BlockCapacity(Block)) {
      // Too large for the buffer: straight to the file, uncopied.
      status = WriteAll(Block, Source, Count);
      if (status != 0) return status;
      MarkEmpty(Block);
      Count = 0;
    }
  }
  if (Count != 0) {
    std::memcpy(BlockBytes(Block) + Block->Pos, Source, Count);
    Block->Pos = static_cast<std::uint16_t>(Block->Pos + Count);
    Block->Remaining = static_cast<std::uint16_t>(Block->Remaining - Count);
  }
  if (AddLineEnd == AppendLineEnd) {
    Status status = BufPutChar(Block, LineEnd[0]);
    if (status != 0) return status;
    if (LineEnd[1] != 0) {
      status = BufPutChar(Block, LineEnd[1]);
      if (status != 0) return status;
    }
  }
  return 0;
}

Status BufSeek(FileBlock* Block, std::uint8_t Method, std::uint16_t OffsetLow,
               std::uint16_t OffsetHigh) {
  Status status = BufFlush(Block);
  if (status != 0) return status;
  std::uint32_t position = 0;
  return CurrentOsServices().Seek(Block->Handle, Method,
                                  JoinHalves(OffsetLow, OffsetHigh), &position);
}

}  // namespace lexiform
