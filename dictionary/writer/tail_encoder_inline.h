// The body of CodeTail and what only it and the encoder's own source use:
// the table that holds the code of every short tail, and the coder of the
// longer ones. Included by tail_encoder.h; the contract is there.
#pragma once

#include <array>
#include <cstdint>

#include "dictionary/dictionary_format.h"
#include "dictionary/writer/tail_encoder.h"

namespace lexiform {

namespace tail_table {

// The code of every tail of up to ShortTailMax bytes, looked up: two of
// three tails in a word list are that short. Entry ShortTailIndex(...)
// holds the code's first byte in its low half and the second (0 for a
// one-byte code) in its high half; 0 for a tail that has no code.
inline constexpr int ShortTailMax = 2;
inline constexpr int ShortTailEntries = 256 * 256 + 256 + 1;
extern const std::array<std::uint16_t, ShortTailEntries> ShortTailCodes;

// Two-byte tails by their bytes, then one-byte tails, then the empty tail.
inline constexpr std::int32_t ShortTailBase[ShortTailMax + 1] = {256 * 256 + 256, 256 * 256, 0};
inline constexpr std::int32_t ShortTailBytes[ShortTailMax + 1] = {0, 0xFF, 0xFFFF};
constexpr int ShortTailIndex(const std::uint8_t* tail, int length) {
  return ShortTailBase[length] + ((tail[0] | tail[1] << 8) & ShortTailBytes[length]);
}

// CodeTail for tails of more than ShortTailMax bytes. Kept out of line:
// taken into the compiler's loop, it would crowd that loop's registers.
[[gnu::noinline]] int CodeLongerTail(const std::uint8_t* tail, int length, std::uint8_t* out);

}  // namespace tail_table

inline int CodeTail(const std::uint8_t* tail, int length, std::uint8_t* out) {
  using namespace tail_table;
  if (length > ShortTailMax) return CodeLongerTail(tail, length, out);
  const std::uint16_t code = ShortTailCodes[ShortTailIndex(tail, length)];
  if (code == 0) return -1;
  out[0] = static_cast<std::uint8_t>(code & 0xFF);
  out[1] = static_cast<std::uint8_t>(code >> 8);
  // Only the last byte of a code is flagged.
  return (out[0] & EndOfWordFlag) != 0 ? 1 : 2;
}

}  // namespace lexiform
