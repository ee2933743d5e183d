// Lower-casing of the lines read from the word list.
#pragma once

#include "buffile/byte_vector.h"
#include "buffile/word_string.h"

namespace lexiform {

// Words of up to this many bytes are lowered inline, as two vectors.
inline constexpr int LowerCaseInlineMax = 2 * ByteVectorSize;
static_assert(LowerCaseInlineMax <= WordStringCapacity);

// LowerCaseAscii for the words longer than LowerCaseInlineMax.
void LowerCaseAsciiLong(WordString& Word);

// A to Z become a to z; every other byte, including every byte of 0x80 or
// more (the accented capitals of code page 437 among them), stays. Bytes
// past the word keep their values.
inline void LowerCaseAscii(WordString& Word) {
  namespace bv = byte_vector;
  constexpr std::uint8_t kCaseOffset = 'a' - 'A';
  const int length = Word.Length();
  if (length > LowerCaseInlineMax) {
    LowerCaseAsciiLong(Word);
    return;
  }
  // Taken as signed, every byte of 0x80 or more is below 'A'.
  const ByteVector afterZ = bv::Splat('Z' + 1);
  const ByteVector beforeA = bv::Splat('A' - 1);
  const ByteVector offset = bv::Splat(kCaseOffset);
  auto lower = [&](int first) {
    std::uint8_t* at = Word.Text() + first;
    ByteVector text = bv::Load(at);
    ByteVector upper = bv::And(bv::GreaterSigned(text, beforeA), bv::GreaterSigned(afterZ, text));
    upper = bv::And(upper, BytesBelow(length, first));
    bv::Store(at, bv::Add(text, bv::And(upper, offset)));
  };
  lower(0);
  // Only a word of more than 16 bytes, which is rare, needs the second.
  if (length > ByteVectorSize) lower(ByteVectorSize);
}

}  // namespace lexiform
