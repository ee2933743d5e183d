// The checks of a whole dictionary, made while its records stream past:
// that every index entry that is set holds the offset of a record, and
// that the PairIndex is the one the compiler's index builder makes from
// the same records; otherwise the first entry that differs is named.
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
//
// Memory is bounded by the 676 entries: the words kept are only those of
// the records the entries name, for the messages.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "dictionary/reader/dictionary_file.h"
#include "dictionary/reader/record_stream.h"

namespace lexiform {

// Whether every entry that is set holds the offset of a record.
class EntryStartCheck {
 public:
  explicit EntryStartCheck(const PairIndex& index);
  // Every record's offset, in file order.
  void Note(std::uint32_t offset) {
    while (next_ < values_.size() && values_[next_] <= offset) {
      if (values_[next_] != offset) missed_.push_back(values_[next_]);
      ++next_;
    }
  }
  // After the last record: the first entry, in entry order, that holds no
  // record's offset.
  std::optional<DictionaryProblem> Finish();
  // Whether some entry holds `offset`.
  bool Named(std::uint32_t offset) const;

 private:
  const PairIndex& index_;
  std::vector<std::uint32_t> values_;  // the distinct entries set, ascending
  std::size_t next_ = 0;
  std::vector<std::uint32_t> missed_;
};

// The index check proper, fed every record in file order.
class IndexCheck {
 public:
  explicit IndexCheck(const PairIndex& index);
  ~IndexCheck();
  void Note(const DictionaryRecord& record);
  // After the last record: checks that the records began with the seed
  // "a" at 2704, that the index is not the compiler's all-zero
  // placeholder, and that every entry is what the records put there.
  std::optional<DictionaryProblem> Finish();

 private:
  class Expected;
  const PairIndex& index_;
  std::unique_ptr<Expected> expected_;
  EntryStartCheck starts_;
  bool first_ = true;
  bool seedFirst_ = false;
  // Words of the records that entries name or that the check puts in
  // entries, by offset.
  std::map<std::uint32_t, WordString> words_;
  DictionaryRecord last_;
};

// What the header alone tells, before any record is read: the index is
// not the compiler's all-zero placeholder, the first row opens at the
// first record, no entry points into the header or past the end of the
// file (`length`, where it is known), and the entries that are set rise,
// or stay, in entry order, as the compiler fills them. The first entry
// that breaks a rule is named. A file that passes may still be damaged
// further in (see CheckDictionary); one that fails is no dictionary.
std::optional<DictionaryProblem> CheckHeader(const PairIndex& index,
                                             std::optional<std::uint64_t> length);

// Reads every record of `file` from the first one (the block's read
// position after Open) and checks the records, the entries' offsets and
// the index: the first damage or problem found.
ReadOutcome CheckDictionary(DictionaryFile& file);

// Whether a file of `fileSize` bytes that begins with `header` (the index)
// and then `firstRecord` can be a dictionary, judged from those bytes
// alone: the seed record of "a" follows the index, and every entry that
// is set holds an offset of the records, past the index and inside the
// file. An index still all zero (a dictionary whose run did not finish)
// passes. A program that is about to replace a file asks this before it
// takes the file for a dictionary of its own.
bool HeaderCouldBeDictionary(const PairIndex& header, std::uint8_t firstRecord,
                             std::uint64_t fileSize);

}  // namespace lexiform
