// Reading backwards: rewinding, stepping back byte by byte, and the line
// operations built on the backward step.
#include "buffile/buf_navigation.h"

namespace lexiform {

namespace {

// Leaves nothing to hand out, as a failed refill does.
void DropBuffer(FileBlock* Block) {
  Block->Pos = FileBlockHeaderSize;
  Block->DataCount = 0;
  Block->Remaining = 0;
}

// Refills the buffer with the bytes from file offset `Start` on.
Status LoadFrom(FileBlock* Block, std::uint32_t Start) {
  // BufFill refuses to read once the last data was seen; a backward load
  // lies before that data.
  Block->AtEof = 0;
  std::uint32_t position = 0;
  Status status =
      CurrentOsServices().Seek(Block->Handle, SeekFromStart, Start, &position);
  if (status != 0) {
    DropBuffer(Block);
    return status;
  }
  return BufFill(Block);
}

// A step from past the end of the file needs a second load, from the
// file's end; a file that does not change needs no more.
constexpr int MaxBackwardLoads = 2;

// The step out of the buffer: loads the span that ends where the buffer
// began and places the read position on the last byte before that point.
Status StepBeforeBuffer(FileBlock* Block, std::uint8_t* Byte) {
  const std::uint16_t capacity = BlockCapacity(Block);
  std::uint32_t end = Block->BufferStart;
  for (int load = 1;; ++load) {
    // A buffer starting below the capacity has a shorter span before it;
    // loading from 0 still brings all of it.
    const std::uint32_t start = end >= capacity ? end - capacity : 0;
    Status status = LoadFrom(Block, start);
    if (status != 0) return status;
    // The load holds fewer bytes before `end` than `end - start` only when
    // `end` lay past the end of the file; the step then lands on the
    // file's last byte.
    std::uint32_t before = end - start;
    if (before > Block->DataCount) before = Block->DataCount;
    if (before > 0) {
      // The refill left the operating system's position after all it
      // loaded, so counting every byte from the delivered one on as not
      // yet handed out keeps the read position on the delivered byte.
      Block->Pos = static_cast<std::uint16_t>(FileBlockHeaderSize + before - 1);
      Block->Remaining = static_cast<std::uint16_t>(Block->DataCount - before + 1);
      *Byte = BlockBytes(Block)[Block->Pos];
      return 0;
    }
    if (start == 0 || load == MaxBackwardLoads) {
      // An empty file (or one emptied under us): nothing lies before the
      // read position.
      BufRewind(Block);
      return BufStatusBof;
    }
    // The span loaded lay wholly past the end of the file; step back from
    // the file's end instead. That end is at most `start`, so the next
    // load brings at least one byte or starts at 0.
    status = CurrentOsServices().Seek(Block->Handle, SeekFromEnd, 0, &end);
    if (status != 0) {
      DropBuffer(Block);
      return status;
    }
  }
}

}  // namespace

Status BufRewind(FileBlock* Block) {
  Block->Pos = FileBlockHeaderSize;
  Block->Remaining = Block->DataCount;
  Block->ReservedWord = 0;
  if (Block->BufferStart == 0) return 0;
  Block->Remaining = 0;
  Block->DataCount = 0;
  Block->AtEof = 0;
  std::uint32_t position = 0;
  Status status =
      CurrentOsServices().Seek(Block->Handle, SeekFromStart, 0, &position);
  // Only a move that succeeded makes the empty buffer start at 0: were it
  // claimed before, a second BufRewind after a failed move would find the
  // start "buffered", make no call, and the next refill would read from
  // wherever the operating system still stands.
  if (status == 0) Block->BufferStart = 0;
  return status;
}

Status BufGetPrevChar(FileBlock* Block, std::uint8_t* Byte) {
  --Block->Pos;
  ++Block->Remaining;
  if (Block->Pos >= FileBlockHeaderSize) {
    *Byte = BlockBytes(Block)[Block->Pos];
    return 0;
  }
  if (Block->BufferStart == 0) {
    // Rewinding a buffer that holds the start of the file makes no call,
    // so it cannot fail.
    BufRewind(Block);
    return BufStatusBof;
  }
  return StepBeforeBuffer(Block, Byte);
}

Status BufBackOverLineEnd(FileBlock* Block) {
  std::uint8_t byte = 0;
  Status status = BufGetPrevChar(Block, &byte);
  if (status != 0) return status;
  if (byte == LineEnd[0]) return 0;
  if (LineEnd[1] == 0 || byte != LineEnd[1]) return BufStatusEof;
  status = BufGetPrevChar(Block, &byte);
  if (status != 0) return status;
  return byte == LineEnd[0] ? 0 : BufStatusEof;
}

Status BufLinesBack(FileBlock* Block, std::uint32_t Lines) {
  std::uint8_t byte = 0;
  // Step back over the line end that ends directly before the read
  // position, if any, so that a line start counts only when it lies
  // strictly before the read position.
  Status status = BufGetPrevChar(Block, &byte);
  if (status != 0) return status;
  if (byte != LineEnd[0] && LineEnd[1] != 0 && byte == LineEnd[1]) {
    status = BufGetPrevChar(Block, &byte);
    if (status != 0) return status;
  }
  for (; Lines != 0; --Lines) {
    do {
      status = BufGetPrevChar(Block, &byte);
      if (status != 0) return status;
    } while (byte != LineEnd[0]);
  }
  // Forward again to the line start after the line end reached.
  do {
    status = BufGetChar(Block, &byte);
    if (status != 0) return status;
  } while (byte != LineEnd[0]);
  status = BufGetChar(Block, &byte);
  if (status != 0) return status;
  if (byte != LineEnd[1]) BufUngetChar(Block);
  return 0;
}

}  // namespace lexiform
