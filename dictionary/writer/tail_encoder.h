// Coding the tail of a front-coded record: the bytes of a word after the
// prefix it shares with the word before it.
//
// Letter groups are taken left to right wherever one begins and the tail
// still holds all of its letters; a letter equal to the plain letter coded
// just before it turns that code into the doubled-letter code; a byte from
// 0x80 to 0xA8 is lowered by AccentShift; every other byte stands for
// itself. The last code carries EndOfWordFlag, and an empty tail is that
// flag alone.
//
// This header is the contract; the fast path's body and the table of
// short tails it looks up are in tail_encoder_inline.h, which it includes
// at its end.
#pragma once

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

// Codes `tail` (0 to 30 bytes) into `out` and returns the code's length,
// or -1 when the tail holds a byte above AccentLast, which has no code.
// Short tails, and tails of three letters a to z, are looked up; tails of
// four letters are coded a step at a time with the same tables. Longer
// ones that a vector covers, nearly all of them, are coded without a
// branch on each byte: every letter group, doubled letter and accented
// byte is found for all positions at once, and the plain runs between
// them are moved a vector at a time.
inline int CodeTail(const std::uint8_t* tail, int length, std::uint8_t* out);

// The same, one byte after another: the longer tails, and the reading of
// the rules that CodeTail is held against.
int CodeTailByteByByte(const std::uint8_t* tail, int length, std::uint8_t* out);

}  // namespace lexiform

#include "dictionary/writer/tail_encoder_inline.h"
