// The dictionary reader: the inverse of the compiler, written from the
// documented format (docs/dictionary-format.md). It walks the records from
// offset 2704, rebuilds each word from the one before it, and checks that
// every index entry that is set points at the start of a record.
//
// Words come back in the compiler's input form: where a code could stand
// for an accented byte or for something else, the accented byte 0x80 to
// 0xA8 is taken (tail_decoder.h). That is the form a word list holds, so a
// list compiled, read back and compiled again gives the same file as long
// as its words use no overlapping codes. To compare words, use their
// canonical forms (canonical_word.h): two words are the same in a
// dictionary exactly when their canonical forms are equal.
//
// A damaged file is reported with the file offset and what is wrong there;
// no byte outside the file and no byte past a word's 30 is ever touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "buffile/word_string.h"
#include "dictionary/dictionary_format.h"

namespace lexiform {

struct DictionaryRecord {
  std::uint32_t Offset = 0;  // file offset of the record's first byte
  std::uint8_t Length = 0;   // bytes of the record
  WordString Word;           // 1 to 30 bytes, in input form
  // How many leading bytes of Word (0 to 2) are certainly the compiled
  // word's own: none of them came from a code that overlaps.
  std::uint8_t CertainLead = 0;
  // How many leading bytes of Word were taken over from the previous word:
  // the prefix length, the whole previous word for a plural record, 0 for
  // a single-letter record.
  std::uint8_t Shared = 0;
};

struct DictionaryProblem {
  std::uint32_t Offset = 0;
  std::string What;
};

struct Dictionary {
  PairIndex Index;
  std::vector<DictionaryRecord> Records;  // in file order

  // The position in Records of the record that begins at `offset`.
  std::optional<std::size_t> RecordAt(std::uint32_t offset) const;
};

// Reads a whole dictionary file. On a damaged file the result names the
// first problem; `out` then holds the index and the records read before it.
std::optional<DictionaryProblem> ReadDictionary(std::span<const std::uint8_t> file,
                                                Dictionary& out);

// "offset N: what", the form in which the programs report a problem.
std::string DescribeProblem(const DictionaryProblem& problem);

}  // namespace lexiform
