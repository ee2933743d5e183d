// The index check: tells whether the PairIndex of a dictionary that the
// reader has read is the one the compiler's index builder makes from the
// same records, and otherwise names the first entry that differs.
//
// The expected table is worked out here from the documented meaning of
// the entries rather than by running the builder: the builder sees the
// words of the list, the check only what the records say, and where a
// record's first two bytes come from overlapping codes the list may have
// held other bytes there (a digit for an accented letter, a token
// character for its letters). Such a word may have set its entries or,
// read the other way, set none; the check takes the reading that the
// table shows, so that every dictionary the compiler writes passes. A
// single-letter record 0xE1 to 0xFA is read as the letter a to z until the
// table shows the byte 0xE1 to 0xFA (ß and the Greek letters) instead;
// that choice then holds for the words that take the byte over, so that
// the rows of ordinary lists are checked word by word.
#pragma once

#include <optional>

#include "dictionary/reader/dictionary_reader.h"

namespace lexiform {

// Also checks that the records begin with the seed "a" at 2704 and that
// the index is not still the compiler's all-zero placeholder.
std::optional<DictionaryProblem> CheckIndex(const Dictionary& dictionary);

}  // namespace lexiform
