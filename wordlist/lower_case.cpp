/*
 * Walks the word by its length and moves each ASCII capital up by 32.
 */
#include "wordlist/lower_case.h"

namespace lexiform {

void LowerCaseAsciiByteByByte(WordString& Word) {
  for (int i = 0; i < Word.Length(); ++i) {
    if (Word[i] >= 'A' && Word[i] <= 'Z') Word[i] = static_cast<std::uint8_t>(Word[i] + ('a' - 'A'));
  }
}

}  // namespace lexiform
