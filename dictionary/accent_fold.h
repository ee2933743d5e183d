// AccentFold: maps the accented letters of code page 437 to the base letter
// under which the index files a word.
#pragma once

#include <cstdint>

namespace lexiform {

// The 37 bytes 0x81 to 0xA5 fold to these letters, in order; every other
// byte folds to itself.
inline constexpr std::uint8_t AccentFoldFirst = 0x81;
inline constexpr std::uint8_t AccentFoldLast = 0xA5;
inline constexpr char AccentFoldLetters[] = "ueaaaazeeeiiiaaezaooouuyouzzzpzaiounn";
static_assert(sizeof(AccentFoldLetters) - 1 == AccentFoldLast - AccentFoldFirst + 1);

inline constexpr std::uint8_t AccentFold(std::uint8_t byte) {
  if (byte < AccentFoldFirst || byte > AccentFoldLast) return byte;
  return static_cast<std::uint8_t>(AccentFoldLetters[byte - AccentFoldFirst]);
}

}  // namespace lexiform
