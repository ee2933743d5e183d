// The body of LoweredLineReader::Next, and so of ReadLoweredLine. A line
// that ends within the line window of the read buffer, nearly every line
// of a word list, is loaded as one vector (two for a line of 16 bytes or
// more), lowered in the register, its line end found without a branch on
// the bytes, and stored whole into the string; every other line takes
// BufReadLine and LowerCaseAscii.
// Included by lowered_line.h; the contract is there.
#pragma once

#include <bit>

#include "buffile/byte_vector.h"
#include "buffile/file_block.h"
#include "wordlist/list_file.h"
#include "wordlist/lower_case.h"
#include "wordlist/lowered_line.h"

namespace lexiform {

namespace lowered_line {

// A to Z of `text` become a to z. Taken as signed, every byte of 0x80 or
// more is below 'A'.
inline ByteVector Lowered(ByteVector text) {
  namespace bv = byte_vector;
  const ByteVector upper = bv::And(bv::GreaterSigned(text, bv::Splat('A' - 1)),
                                   bv::GreaterSigned(bv::Splat('Z' + 1), text));
  return bv::Add(text, bv::And(upper, bv::Splat('a' - 'A')));
}

// The line window's two vectors fit the string.
static_assert(LineMax >= LineWindowSize && WordStringCapacity >= LineWindowSize);

}  // namespace lowered_line

// The loads stay inside the buffered data by the test of Remaining (see
// BufReadLineInBuffer), which the compiler cannot relate to the size of
// a block it sees allocated, so it is told not to warn about them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
inline Status LoweredLineReader::Next(WordString& Line) {
  namespace bv = byte_vector;
  using lowered_line::Lowered;
  if (cursor_.Remaining() > LineWindowSize) [[likely]] {
    const std::uint8_t* next = cursor_.Next();
    const ByteVector end = end_;
    const ByteVector text = bv::Load(next);
    bv::Store(Line.Text(), Lowered(text));
    int length = -1;
    // The end is looked for in the bytes as read, not in the lowered ones:
    // the line's length, and every branch on it, then need not wait for
    // the lowering.
    if (const std::uint32_t ends = EqualBits(text, end); ends != 0) [[likely]] {
      length = std::countr_zero(ends);
    } else {
      const ByteVector highText = bv::Load(next + ByteVectorSize);
      bv::Store(Line.Text() + ByteVectorSize, Lowered(highText));
      if (const std::uint32_t highEnds = EqualBits(highText, end); highEnds != 0) {
        length = ByteVectorSize + std::countr_zero(highEnds);
      }
    }
    if (length >= 0) [[likely]] {
      int used = length + 1;
      if (next[length + 1] == second_) [[likely]] ++used;
      cursor_.Take(used);
      Line.Bytes[0] = static_cast<std::uint8_t>(length);
      return 0;
    }
  }
  cursor_.Sync();
  const Status status = BufReadLine(cursor_.Block(), Line.Bytes, LineMax);
  LowerCaseAscii(Line);
  cursor_.Reload();
  return status;
}

inline Status ReadLoweredLine(FileBlock* Block, WordString& Line) {
  LoweredLineReader reader(Block);
  const Status status = reader.Next(Line);
  reader.Sync();
  return status;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace lexiform
