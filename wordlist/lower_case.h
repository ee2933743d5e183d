// Lower-casing of the lines read from the word list: the one lowering rule
// of the compiler and of every tool that reads a list as it does.
//
// This header is the contract; the vector body is in lower_case_inline.h,
// which it includes at its end.
#pragma once

#include "buffile/word_string.h"

namespace lexiform {

// A to Z become a to z; every other byte, including every byte of 0x80 or
// more (the accented capitals of code page 437 among them), stays. Bytes
// past the word may be rewritten with the values they had.
inline void LowerCaseAscii(WordString& Word);

// The same, one byte after another: the plain form the vector body is held
// against.
void LowerCaseAsciiByteByByte(WordString& Word);

}  // namespace lexiform

#include "wordlist/lower_case_inline.h"
