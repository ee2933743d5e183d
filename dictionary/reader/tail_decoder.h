// What the reader makes of the bytes of a record: the meaning of each code
// of an encoded tail and of each single-letter record, in the compiler's
// input form (the bytes a word list would hold).
//
// Codes overlap and nothing is escaped, so each code has to be read one
// fixed way. Where a code could stand for an accented byte 0x80 to 0xA8 or
// for something else, the reader takes the accented byte: such bytes are
// what dictionaries of real words hold, and reading them that way makes
// the dump of a list with accented words equal to the list. Each meaning
// also says whether the compiler could have written the same code for
// different bytes of a word, which the index check needs to know.
//
// This header is the contract; the table of meanings, which the reader
// looks up for every tail byte, is in tail_decoder_inline.h, which it
// includes at its end.
#pragma once

#include <cstdint>

#include "dictionary/single_letter_record.h"

namespace lexiform {

// Longest group of bytes one code stands for ("able").
inline constexpr int MaxCodeBytes = 4;

struct CodeMeaning {
  std::uint8_t Bytes[MaxCodeBytes];
  std::uint8_t Count;
  // True when the word may have held other bytes here: a raw control byte
  // instead of a doubled letter, a raw token character instead of its
  // letter group, a digit or sign instead of an accented byte.
  bool Overlaps;
};

// `code` is a tail byte; its end-of-word flag is not looked at.
constexpr const CodeMeaning& MeaningOfTailCode(std::uint8_t code);

// False only where the record cannot stand for any other byte: the letters
// a to z (taken to be letters, not the bytes 0xE1 to 0xFA) and 0xC1 to 0xDA.
constexpr bool SingleRecordOverlaps(std::uint8_t record);

}  // namespace lexiform

#include "dictionary/reader/tail_decoder_inline.h"
