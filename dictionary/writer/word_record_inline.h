// The body of BuildRecordInRoom, which the compiler runs for nearly every
// word, and the plural test it shares with EncodeRecordAfter. Included by
// word_record.h; the contract is there.
#pragma once

#include <cstdint>

#include "dictionary/dictionary_format.h"
#include "dictionary/writer/tail_encoder.h"
#include "dictionary/writer/word_record.h"

namespace lexiform {

namespace word_record {

// One test, not three in turn: whether a word is the plural of the one
// before is as good as a coin toss.
inline bool IsPluralTail(const std::uint8_t* tail, int tailLength, std::uint8_t curLength,
                         std::uint8_t prevLength) {
  return (tailLength == 1) & (tail[0] == 's') & (curLength == prevLength + 1);
}

}  // namespace word_record

inline int BuildRecordInRoom(const WordString& CurWord, std::uint8_t CurLength,
                             std::uint8_t Shared, std::uint8_t PrevLength, std::uint8_t* Room) {
  if (CurLength == 1) {
    Room[0] = CurWord[0] | SingleLetterFlag;
    return 1;
  }
  const std::uint8_t* tail = CurWord.Text() + Shared;
  const int tailLength = CurLength - Shared;
  // The tail of a plural ("s") is coded as well, so that both kinds of
  // record take the same path; only the record's first byte and its
  // length differ.
  const int n = CodeTail(tail, tailLength, Room + 1);
  if (n < 0) {
    Room[0] = Shared;
    return -1;
  }
  const bool plural = word_record::IsPluralTail(tail, tailLength, CurLength, PrevLength);
  Room[0] = plural ? PluralRecord : Shared;
  return plural ? 1 : 1 + n;
}

}  // namespace lexiform
