// Near misses of a word among the words of a WordSet: every word that two
// edits or fewer (a letter put in, left out or changed, two neighbouring
// letters swapped) make of it, ranked by the error model (error_model.h),
// best first.
//
// The search walks the words in the set's order with one row of edit
// counts per letter of the word being compared, each row a state of an
// automaton that every search shares (edit_automaton.h), so that a letter
// is one table look-up; a word reuses the rows of the letters it shares
// with the word before it, and once a row shows more than two edits
// everywhere, every following word that shares those letters is passed
// over in one step. What the walk reads of a word (the number of bytes it
// shares with the one before, its text after them, and for each prefix it
// is the first to have, where the next word without it starts) lies in one
// record, so that a step lands on one place in memory, not five. The
// records are laid out once, when the first search needs them (and anew
// for words added since, when the next one does); the rest is fixed-size,
// so a search allocates only its results.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "speller/edit_automaton.h"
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
    walk_.clear();
    starts_.clear();
    walked_ = 0;
  }

 private:
  void Extend();

  const WordSet& words_;
  // Per word, in set order: the bytes it shares with the word before (1
  // byte), its length (1), for each prefix of t bytes it is the first to
  // have (shared < t <= its length, up to the longest a search looks at)
  // how far on the next record without it starts (3 each), then its text
  // after the bytes shared (the walk holds those already).
  std::vector<std::uint8_t> walk_;
  // Where each word's record starts, and the end of the last: a record
  // found is told as its word's index by a search of these.
  std::vector<std::uint32_t> starts_;
  std::size_t walked_ = 0;  // words laid out in walk_
  // The rows of edit counts, shared by every search.
  EditAutomaton automaton_;
};

}  // namespace lexiform
