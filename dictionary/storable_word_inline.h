// The bodies of the plain-byte test: a table made from the rules' own
// values at compile time. Included by storable_word.h; the contract is
// there.
#pragma once

#include <array>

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

}  // namespace storable_detail

inline constexpr bool IsPlainWordByte(std::uint8_t byte) {
  return storable_detail::PlainWordByteTable[byte] != 0;
}

inline bool AllPlainWordBytes(const std::uint8_t* bytes, std::size_t count) {
  std::uint8_t all = 1;
  for (std::size_t i = 0; i < count; ++i) all &= storable_detail::PlainWordByteTable[bytes[i]];
  return all != 0;
}

}  // namespace lexiform
