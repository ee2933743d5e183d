// Which lines of a word list are words: the one rule that the compiler
// applies and that every tool judging a list for it applies too.
//
// A line, lowered, is a word when it has 1 to 30 bytes and differs from
// the word taken before it; everything else is skipped without a message.
#pragma once

#include "buffile/word_string.h"
#include "dictionary/dictionary_format.h"

namespace lexiform {

enum class LineFate {
  Word,            // compiled
  Empty,           // no bytes
  TooLong,         // 31 bytes or more
  SameAsPrevious,  // equal to the word taken before it
};

// `line` is already lowered; `previous` is the last word taken ("a" before
// the first line).
inline LineFate JudgeLine(const WordString& line, const WordString& previous) {
  if (line.Length() < MinWordLength) return LineFate::Empty;
  if (line.Length() > MaxWordLength) return LineFate::TooLong;
  if (line == previous) return LineFate::SameAsPrevious;
  return LineFate::Word;
}

}  // namespace lexiform
