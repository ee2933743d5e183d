// The bodies of the row test and of the comparison after a shared
// beginning, which the check of a list makes for every word. Included by
// word_order.h; the contract is there.
#pragma once

#include <cstddef>

#include "dictionary/accent_fold.h"
#include "dictionary/dictionary_format.h"
#include "wordlist/word_order.h"

namespace lexiform {

inline bool HasIndexRow(std::uint8_t first) { return IsIndexLetter(AccentFold(first)); }

inline int CompareWordsAfterShared(WordBytes a, WordBytes b, std::size_t shared) {
  // One is the beginning of the other (or both are empty, or the same).
  if (shared >= a.size() || shared >= b.size()) {
    return (a.size() > b.size()) - (a.size() < b.size());
  }
  const std::uint8_t x = a[shared];
  const std::uint8_t y = b[shared];
  // Past the first byte both words begin alike, so both have a row or
  // neither has.
  const bool row = HasIndexRow(a[0]);
  if (shared == 0 && row != HasIndexRow(y)) return row ? -1 : 1;
  if (!row) return x - y;
  // The folded bytes before these are the same; where these fold apart,
  // they decide.
  const int folded = AccentFold(x) - AccentFold(y);
  if (folded != 0) return folded;
  return CompareWords(a, b);
}

}  // namespace lexiform
