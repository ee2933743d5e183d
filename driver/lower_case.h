// Lower-casing of the lines read from the word list.
#pragma once

#include "buffile/word_string.h"

namespace lexiform {

// A to Z become a to z; every other byte, including every byte of 0x80 or
// more (the accented capitals of code page 437 among them), stays.
void LowerCaseAscii(WordString& Word);

}  // namespace lexiform
