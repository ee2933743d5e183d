// The bodies of the plain-byte tests: a table made from the rules' own
// values at compile time, and the vector form, which compares with the
// same values. Included by storable_word.h; the contract is there.
#pragma once

#include <array>

#include "buffile/byte_vector.h"
#include "buffile/word_string.h"

#include "dictionary/dictionary_format.h"
#include "dictionary/storable_word.h"

namespace lexiform {

namespace storable_detail {

// 1 for a plain word byte, 0 for any other.
inline constexpr std::array<std::uint8_t, 256> PlainWordByteTable = [] {
  std::array<std::uint8_t, 256> table{};
  for (int byte = FirstTextByte; byte < DeleteByte; ++byte) table[byte] = 1;
  for (const SuffixToken& token : SuffixTokens) table[token.Token] = 0;
  return table;
}();

// Control bytes and tokens are below 0x80, and a tail holds every byte up
// to AccentLast: so no plain byte can lack a code or read back otherwise.
static_assert(DeleteByte < AccentFirst && AccentFirst <= AccentLast);

// Whole vectors from any position a text starts at stay inside its string.
static_assert(WordStringCapacity % ByteVectorSize == 0);

}  // namespace storable_detail

inline constexpr bool IsPlainWordByte(std::uint8_t byte) {
  return storable_detail::PlainWordByteTable[byte] != 0;
}

inline bool AllPlainWordBytes(const WordString& text) {
  namespace bv = byte_vector;
  const int length = text.Length();
  // Taken as signed, every byte of 0x80 or more is below the first text
  // byte too.
  const ByteVector beforeText = bv::Splat(FirstTextByte - 1);
  const ByteVector every = bv::Splat(0xFF);
  for (int first = 0; first < length; first += ByteVectorSize) {
    const ByteVector bytes = bv::Load(text.Text() + first);
    ByteVector other = bv::AndNot(bv::GreaterSigned(bytes, beforeText), every);
    other = bv::Or(other, bv::Equal(bytes, bv::Splat(DeleteByte)));
    for (const SuffixToken& token : SuffixTokens) {
      other = bv::Or(other, bv::Equal(bytes, bv::Splat(token.Token)));
    }
    if ((bv::HighBits(other) & LowBits(length - first)) != 0) return false;
  }
  return true;
}

inline bool AllPlainWordBytesByteByByte(const std::uint8_t* bytes, std::size_t count) {
  std::uint8_t all = 1;
  for (std::size_t i = 0; i < count; ++i) all &= storable_detail::PlainWordByteTable[bytes[i]];
  return all != 0;
}

}  // namespace lexiform
