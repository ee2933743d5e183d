// The body of LowerCaseAscii: sixteen bytes at a time, without a branch on
// any byte. Included by lower_case.h; the contract is there.
#pragma once

#include "buffile/byte_vector.h"
#include "buffile/word_string.h"
#include "wordlist/lower_case.h"

namespace lexiform {

// Whole vectors from any position a word's bytes start at stay inside the
// string.
static_assert(WordStringCapacity % ByteVectorSize == 0);

inline void LowerCaseAscii(WordString& Word) {
  namespace bv = byte_vector;
  constexpr std::uint8_t kCaseOffset = 'a' - 'A';
  const int length = Word.Length();
  // Taken as signed, every byte of 0x80 or more is below 'A'.
  const ByteVector afterZ = bv::Splat('Z' + 1);
  const ByteVector beforeA = bv::Splat('A' - 1);
  const ByteVector offset = bv::Splat(kCaseOffset);
  auto lower = [&](int first) {
    std::uint8_t* at = Word.Text() + first;
    ByteVector text = bv::Load(at);
    ByteVector upper = bv::And(bv::GreaterSigned(text, beforeA), bv::GreaterSigned(afterZ, text));
    upper = bv::And(upper, BytesBelow(length - first));
    bv::Store(at, bv::Add(text, bv::And(upper, offset)));
  };
  lower(0);
  // Only a word of more than 16 bytes, which is rare, needs more.
  for (int first = ByteVectorSize; first < length; first += ByteVectorSize) lower(first);
}

}  // namespace lexiform
