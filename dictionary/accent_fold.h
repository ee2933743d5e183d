// AccentFold: maps the accented letters of code page 437 to the base letter
// under which the index files a word.
#pragma once

#include <array>
#include <cstdint>

namespace lexiform {

// The 37 bytes 0x81 to 0xA5 fold to these letters, in order; every other
// byte folds to itself.
inline constexpr std::uint8_t AccentFoldFirst = 0x81;
inline constexpr std::uint8_t AccentFoldLast = 0xA5;
inline constexpr char AccentFoldLetters[] = "ueaaaazeeeiiiaaezaooouuyouzzzpzaiounn";
static_assert(sizeof(AccentFoldLetters) - 1 == AccentFoldLast - AccentFoldFirst + 1);

// Every byte's fold, so that folding is one look-up: the compiler folds
// the first two bytes of every word it indexes.
inline constexpr std::array<std::uint8_t, 256> AccentFoldTable = [] {
  std::array<std::uint8_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    table[byte] = static_cast<std::uint8_t>(byte);
    if (byte >= AccentFoldFirst && byte <= AccentFoldLast) {
      table[byte] = static_cast<std::uint8_t>(AccentFoldLetters[byte - AccentFoldFirst]);
    }
  }
  return table;
}();

inline constexpr std::uint8_t AccentFold(std::uint8_t byte) { return AccentFoldTable[byte]; }

}  // namespace lexiform
