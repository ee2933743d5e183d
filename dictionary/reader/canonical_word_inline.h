// The canonical form of a rebuilt word, byte by byte: the fast body that
// CanonicalOfReadWord and the lookups share (canonical_word.h).
#pragma once

#include <array>
#include <cstdint>

#include "dictionary/dictionary_format.h"

namespace lexiform {

// Each byte of a word of two or more bytes in its canonical form.
inline constexpr std::array<std::uint8_t, 256> CanonicalByte = [] {
  std::array<std::uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    table[b] = static_cast<std::uint8_t>(b >= AccentFirst && b <= AccentLast ? b - AccentShift : b);
  }
  return table;
}();

// The canonical form of the rebuilt word `read` (`length` bytes, 1 to 30)
// into `out`, which may be `read` itself; its length.
inline int CanonicalOfReadBytes(const std::uint8_t* read, int length, std::uint8_t* out) {
  if (length == 1) {
    out[0] = read[0] & LowSevenBits;
    return 1;
  }
  for (int i = 0; i < length; ++i) out[i] = CanonicalByte[read[i]];
  return length;
}

}  // namespace lexiform
