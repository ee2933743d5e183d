// The body of IndexWord: inline, with the test that the word sets no
// entry, which holds for nearly every word of a sorted list; only the
// words that open a row or set columns go on to IndexEntries. Included by
// pair_index.h; the contract is there.
#pragma once

#include "buffile/file_block.h"
#include "buffile/word_string.h"
#include "dictionary/accent_fold.h"
#include "dictionary/dictionary_format.h"
#include "dictionary/writer/pair_index.h"

namespace lexiform {

inline bool IndexWord(IndexBuilder& Builder, const WordString& Word,
                      FileBlock* OutputFile) {
  std::uint16_t low = 0;
  std::uint16_t high = 0;
  Builder.LastTellStatus = BufTell(OutputFile, &low, &high);
  if (Builder.LastTellStatus == 0) Builder.LastPos = JoinHalves(low, high);
  if (Word.Length() > MaxWordLength) return false;
  if (Word.Length() == 0) return true;
  if (Word.Length() >= 2) {
    // Another row's word, or a column already set (a second byte past z
    // has no column).
    std::uint8_t second = AccentFold(Word[1]);
    if (AccentFold(Word[0]) != Builder.CurRow || second < Builder.NextCol ||
        second > LastIndexLetter) {
      return true;
    }
  }
  IndexEntries(Builder, Word);
  return true;
}

}  // namespace lexiform
