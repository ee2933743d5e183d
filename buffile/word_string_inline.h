// The body of the WordString comparison: a word that two vectors cover is
// compared by them, without a call. Included by word_string.h; the
// contract is there.
#pragma once

#include <cstring>

#include "buffile/byte_vector.h"
#include "buffile/word_string.h"

namespace lexiform {

static_assert(2 * ByteVectorSize <= WordStringCapacity);

inline bool operator==(const WordString& a, const WordString& b) {
  namespace bv = byte_vector;
  const int length = a.Length();
  if (length != b.Length()) return false;
  if (length > 2 * ByteVectorSize) return std::memcmp(a.Text(), b.Text(), length) == 0;
  std::uint32_t same = EqualBits(bv::Load(a.Text()), bv::Load(b.Text()));
  if (length > ByteVectorSize) {
    same |= EqualBits(bv::Load(a.Text() + ByteVectorSize), bv::Load(b.Text() + ByteVectorSize))
            << ByteVectorSize;
  }
  return (~same & LowBits(length)) == 0;
}

}  // namespace lexiform
