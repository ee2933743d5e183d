// Near misses of a word among the words of a WordSet: every word that two
// edits or fewer (a letter put in, left out or changed, two neighbouring
// letters swapped) make of it, ranked by the error model (error_model.h),
// best first.
//
// The search walks the words in the set's order with one row of edit
// counts per letter of the word being compared; a word reuses the rows of
// the letters it shares with the word before it, and once a row shows more
// than two edits everywhere, every following word that shares those
// letters is passed over in one step. The lengths shared, and for each
// prefix a word is the first to have, the next word without it, are
// worked out once, when the first search needs them (and for words added
// since, when the next one does); the rest is fixed-size, so a search
// allocates only its results.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "speller/word_set.h"

namespace lexiform {

inline constexpr int MostEditsSuggested = 2;

class SuggestionSearch {
 public:
  explicit SuggestionSearch(const WordSet& words) : words_(words) {}

  struct Candidate {
    std::size_t Word;  // index in the set
    int Edits;         // 1 or 2
  };
  // The words within MostEditsSuggested edits of `canonical` (a canonical
  // form, as the set holds), the word itself left out, in set order.
  void Find(std::string_view canonical, std::vector<Candidate>& out);
  // The set was emptied and filled anew: what was worked out of it goes.
  void Forget() {
    shared_.clear();
    firstPrefix_.clear();
    prefixEnds_.clear();
  }

 private:
  void Extend();

  const WordSet& words_;
  std::vector<std::uint8_t> shared_;  // leading bytes each word shares with the one before
  // The prefixes word i is the first to have are those longer than
  // shared_[i], up to the longest a search looks at: for the one of t
  // bytes, prefixEnds_[firstPrefix_[i] + t - shared_[i] - 1] is the first
  // word after i that lacks it.
  std::vector<std::uint32_t> firstPrefix_;
  std::vector<std::uint32_t> prefixEnds_;
};

}  // namespace lexiform
