// The number of leading bytes a word shares with the word before it: the
// prefix byte of a front-coded record. The encoder's own piece, apart so
// that its fast path can be held against the plain twin.
#pragma once

#include <cstdint>

#include "buffile/word_string.h"

namespace lexiform {

// Leading bytes that the words `a` and `b`, of `aLength` and `bLength`
// bytes (0 to 30), share. Both lie in WordStrings, which have room for the
// two vectors it compares; the bytes past either word are not looked at.
std::uint8_t SharedPrefix(const WordString& a, int aLength, const WordString& b, int bLength);

// The same, one byte after another.
std::uint8_t SharedPrefixByteByByte(const WordString& a, int aLength, const WordString& b,
                                    int bLength);

}  // namespace lexiform
