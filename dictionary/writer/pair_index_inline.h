// The bodies of IndexWord and IndexNextWordSetsEntries: inline, with the
// test that the word sets no entry, which holds for nearly every word of a
// sorted list; only the words that open a row or set columns go on to
// IndexEntries. Included by pair_index.h; the contract is there.
#pragma once

#include "buffile/file_block.h"
#include "buffile/word_string.h"
#include "dictionary/accent_fold.h"
#include "dictionary/dictionary_format.h"
#include "dictionary/writer/pair_index.h"

namespace lexiform {

namespace pair_index {

// The letters of a word that choose its entry: its row and its column.
inline constexpr std::uint8_t EntryLetters = 2;

// Whether IndexEntries would change anything for a word of 1 to 30
// bytes: a one-letter word may open a row; a longer one sets columns only
// in the current row and past the columns set (a second byte past z has
// no column).
inline bool SetsEntries(const IndexBuilder& Builder, const WordString& Word) {
  if (Word.Length() < EntryLetters) return true;
  const std::uint8_t second = AccentFold(Word[1]);
  return AccentFold(Word[0]) == Builder.CurRow && second >= Builder.NextCol &&
         second <= LastIndexLetter;
}

}  // namespace pair_index

inline bool IndexWord(IndexBuilder& Builder, const WordString& Word,
                      FileBlock* OutputFile) {
  std::uint16_t low = 0;
  std::uint16_t high = 0;
  Builder.LastTellStatus = BufTell(OutputFile, &low, &high);
  if (Builder.LastTellStatus == 0) Builder.LastPos = JoinHalves(low, high);
  if (Word.Length() > MaxWordLength) return false;
  if (Word.Length() == 0) return true;
  if (!pair_index::SetsEntries(Builder, Word)) return true;
  IndexEntries(Builder, Word);
  return true;
}

inline bool IndexNextWordSetsEntries(const IndexBuilder& Builder, const WordString& Word,
                                     std::uint8_t Shared) {
  if (Shared >= pair_index::EntryLetters) [[likely]] return false;
  return pair_index::SetsEntries(Builder, Word);
}

}  // namespace lexiform
