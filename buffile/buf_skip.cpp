// Skipping forward: past whole lines and past the next occurrence of a
// byte. Both search the buffered bytes in place, one search per buffer
// load, so that skipping costs no more than the refills it needs.
#include <cstring>

#include "buffile/buf_navigation.h"

namespace lexiform {

namespace {

void Consume(FileBlock* Block, std::size_t count) {
  Block->Pos = static_cast<std::uint16_t>(Block->Pos + count);
  Block->Remaining = static_cast<std::uint16_t>(Block->Remaining - count);
}

// Refills when the buffer is used up, so that at least one byte is there
// to search: -1 when the read position is the end of the file.
Status EnsureBuffered(FileBlock* Block) {
  if (Block->Remaining != 0) return 0;
  std::uint8_t byte = 0;
  Status status = BufGetChar(Block, &byte);
  if (status != 0) return status;
  BufUngetChar(Block);
  return 0;
}

// The step that ends a skip. After a line end the byte that follows is
// consumed only when it is LineEnd[1]; without one (a skip of 0 lines) it
// is consumed whatever it is. The status then tells whether a line begins
// at the position reached.
Status FinishSkip(FileBlock* Block, bool afterLineEnd) {
  if (LineEnd[1] != 0) {
    std::uint8_t byte = 0;
    Status status = BufGetChar(Block, &byte);
    if (status != 0) return status;
    if (afterLineEnd && byte != LineEnd[1]) BufUngetChar(Block);
  }
  return EnsureBuffered(Block);
}

// Lines values that read nothing beyond the finishing step.
constexpr std::int32_t SkipNoLines = 0;
constexpr std::int32_t SkipToThisLine = 1;

}  // namespace

Status BufSkipLines(FileBlock* Block, std::int32_t Lines,
                    std::int32_t* LinesLeft) {
  if (Lines < 0 || Lines == SkipToThisLine) {
    *LinesLeft = Lines;
    return 0;
  }
  if (Lines == SkipNoLines) {
    *LinesLeft = Lines;
    return FinishSkip(Block, false);
  }
  // An unterminated last line counts as a line, so the scan remembers
  // whether anything but the line end's own LineEnd[1] came after the last
  // line end counted. That LineEnd[1] may be the first byte of the next
  // load.
  bool afterLineEnd = false;
  bool lineBegun = false;
  for (;;) {
    Status status = EnsureBuffered(Block);
    if (status != 0) {
      if (status == BufStatusEof && lineBegun) --Lines;
      *LinesLeft = Lines;
      return status;
    }
    const std::uint8_t* next = BlockBytes(Block) + Block->Pos;
    const void* hit = std::memchr(next, LineEnd[0], Block->Remaining);
    const std::size_t span =
        hit != nullptr
            ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - next)
            : Block->Remaining;
    if (span > 0) {
      const bool pairEnd =
          afterLineEnd && LineEnd[1] != 0 && next[0] == LineEnd[1];
      if (span > (pairEnd ? 1u : 0u)) lineBegun = true;
      afterLineEnd = false;
    }
    Consume(Block, span);
    if (hit == nullptr) continue;
    Consume(Block, 1);
    if (--Lines == SkipToThisLine) {
      *LinesLeft = Lines;
      return FinishSkip(Block, true);
    }
    afterLineEnd = true;
    lineBegun = false;
  }
}

Status BufSkipPast(FileBlock* Block, std::uint8_t Byte) {
  for (;;) {
    const std::uint8_t* next = BlockBytes(Block) + Block->Pos;
    const void* hit = std::memchr(next, Byte, Block->Remaining);
    if (hit != nullptr) {
      Consume(Block, static_cast<std::size_t>(
                         static_cast<const std::uint8_t*>(hit) - next) + 1);
      return 0;
    }
    Consume(Block, Block->Remaining);
    // An empty refill sets AtEof, so the next one reports the end.
    Status status = BufFill(Block);
    if (status != 0) return status;
  }
}

}  // namespace lexiform
