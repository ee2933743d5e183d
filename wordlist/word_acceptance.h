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
inline LineFate JudgeLine(const WordString& line, const WordString& previous);

// The same rule for a caller that compares the line with the previous
// word in its own way: `sameAsPrevious()` is asked only about a line of 1
// to 30 bytes.
template <typename SameAsPrevious>
inline LineFate JudgeLineBy(std::uint8_t length, SameAsPrevious sameAsPrevious) {
  if (length < MinWordLength) return LineFate::Empty;
  if (length > MaxWordLength) return LineFate::TooLong;
  if (sameAsPrevious()) return LineFate::SameAsPrevious;
  return LineFate::Word;
}

inline LineFate JudgeLine(const WordString& line, const WordString& previous) {
  return JudgeLineBy(line.Length(), [&] { return line == previous; });
}

}  // namespace lexiform
