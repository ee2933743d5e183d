// Coding the tail of a front-coded record: the bytes of a word after the
// prefix it shares with the word before it.
//
// Letter groups are taken left to right wherever one begins and the tail
// still holds all of its letters; a letter equal to the plain letter coded
// just before it turns that code into the doubled-letter code; a byte from
// 0x80 to 0xA8 is lowered by AccentShift; every other byte stands for
// itself. The last code carries EndOfWordFlag, and an empty tail is that
// flag alone.
#pragma once

#include <array>
#include <cstdint>

#include "buffile/byte_vector.h"
#include "dictionary/dictionary_format.h"

namespace lexiform {

// Bytes CodeTail may write from `out` on: the code of a tail is never
// longer than the tail, but the code is put together from whole vectors.
inline constexpr int TailCodeRoom = MaxWordLength + ByteVectorSize;

// Bytes after the tail's last byte that CodeTail may read (and ignore):
// the tail lies inside a WordString, which has room for them.
inline constexpr int TailReadBeyond = 2 * ByteVectorSize;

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

// CodeTail for tails of more than ShortTailMax bytes.
int CodeLongerTail(const std::uint8_t* tail, int length, std::uint8_t* out);

// Codes `tail` (0 to 30 bytes) into `out` and returns the code's length,
// or -1 when the tail holds a byte above AccentLast, which has no code.
// Short tails are looked up. Longer ones that a vector covers, nearly all
// of them, are coded without a branch on each byte: every letter group,
// doubled letter and accented byte is found for all positions at once,
// and the plain runs between them are moved a vector at a time.
inline int CodeTail(const std::uint8_t* tail, int length, std::uint8_t* out) {
  if (length > ShortTailMax) return CodeLongerTail(tail, length, out);
  const std::uint16_t code = ShortTailCodes[ShortTailIndex(tail, length)];
  if (code == 0) return -1;
  out[0] = static_cast<std::uint8_t>(code & 0xFF);
  out[1] = static_cast<std::uint8_t>(code >> 8);
  // Only the last byte of a code is flagged.
  return (out[0] & EndOfWordFlag) != 0 ? 1 : 2;
}

// The same, one byte after another: the longer tails, and the reading of
// the rules that CodeTail is held against.
int CodeTailByteByByte(const std::uint8_t* tail, int length, std::uint8_t* out);

}  // namespace lexiform
