// The one-letter words a to z, which open the rows of the dictionary's
// index one after another. Each missing one makes the next one-letter word
// open its row instead, so every later row lags behind; this tracker names
// a missing letter at the first word that has gone past it.
#pragma once

#include <cstdint>
#include <string>

#include "buffile/word_string.h"

namespace lexiform::lint {

class LetterRows {
 public:
  // Takes the next written word (lower-cased) and returns the letters whose
  // one-letter word should have come before it and has not, in order.
  std::string Take(const WordString& word);

 private:
  // The compiler writes "a" itself, so the list's rows start at b.
  std::uint8_t nextLetter_ = 'b';
};

}  // namespace lexiform::lint
