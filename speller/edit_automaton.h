// The rows of edit counts that the suggestion search works out, as states
// of one automaton that every search shares.
//
// Only the counts within MostEditsSuggested of the diagonal matter to a
// search for words at most that many edits away, and only up to one more
// than it (a higher count is as good as that). One state holds that band
// of a row, the cells of the row before it that two letters swapped may
// read, and which letters of the query around the diagonal equal the
// word's letter just read. What a step needs of the query is one small number: which of
// the query's letters near the diagonal equal the next letter of the word.
// The states and the steps between them do not depend on the query, so a
// step is worked out the first time it is met and is one table look-up
// from then on.
//
// Letters of the query past its end, and columns past its length, are
// taken care of by the caller: no letter of the query matches past its end
// (so those columns feed only columns further right), and the least count
// of a row is asked for its first columns only (LeastOf).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace lexiform {

class EditAutomaton {
 public:
  // Cells in a band: the diagonal and MostEditsSuggested either side.
  static constexpr int BandCells = 5;
  // The count every higher one is taken as.
  static constexpr int Over = 3;
  // Bits a cell's count takes in a state.
  static constexpr int CellBits = 2;
  // Query letters a step looks at: the band's columns, one more to the
  // left (two letters swapped reach back two) and one more to the right
  // (the next step's band).
  static constexpr int MatchBits = BandCells + 2;
  // The band of row r covers columns r - 2 to r + 2; MatchLow is how far
  // the matches a step looks at start left of the row it leaves.
  static constexpr int MatchLow = 3;
  using State = std::uint16_t;

  EditAutomaton();

  // The state of row 0: columns 0, 1, 2 count 0, 1, 2; nothing before it.
  State Start() const { return 0; }
  // The state of the next row from `state`, given which query letters
  // q[r - 3] to q[r + 3] equal the word's next letter (bit i for q[r - 3 + i],
  // r the row `state` is of).
  State Next(State state, unsigned matches);
  // The least count of the band's first `cells` cells (0 to BandCells;
  // Over for none).
  int LeastOf(State state, std::size_t cells) const;
  // The count of band cell `cell` (0 for column r - 2 of row r).
  int Count(State state, std::size_t cell) const;

  std::size_t States() const { return cells_.size(); }

 private:
  static constexpr std::size_t kInputs = std::size_t{1} << MatchBits;
  static constexpr std::size_t kLeastStride = 8;
  static constexpr State kUnknown = 0xFFFF;

  State Make(State state, unsigned matches);
  State Intern(std::uint32_t key);

  // Per state: its key (the band's counts, 2 bits a cell, then the row
  // before's, then the match bits kept for the next step), its cells,
  // the least of its first cells, and where each input leads.
  std::vector<std::uint32_t> keys_;
  std::vector<std::uint16_t> cells_;
  std::vector<std::uint8_t> least_;
  std::vector<State> steps_;
  std::unordered_map<std::uint32_t, State> byKey_;
};

}  // namespace lexiform

#include "speller/edit_automaton_inline.h"
