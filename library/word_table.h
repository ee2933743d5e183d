// The words of an open dictionary, in memory: each record's word in the
// reader's input form, in file order, for walking them, and its canonical
// form (dictionary/reader/canonical_word.h) in a hash table, for looking
// words up. Two packed strings and one table of offsets; nothing changes
// once sealed, so any number of threads may read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexiform::library {

class WordTable {
 public:
  // `word` as RecordStream rebuilt it, 1 to 30 bytes.
  void Add(std::string_view word);
  // Builds the hash table; before it, Contains finds nothing.
  void Seal();

  // `canonical` is a canonical form (CanonicalOfWord).
  bool Contains(std::string_view canonical) const;
  std::size_t Count() const { return count_; }
  enum class Step { Word, End, BadCursor };
  // The word at `cursor` (0 for the first, then what the call left), and
  // the cursor moved past it; End after the last; BadCursor for a cursor
  // no call left.
  Step WordAt(std::size_t& cursor, std::string_view& word) const;

 private:
  std::string_view Canonical(std::size_t offset) const;

  std::string words_;  // a length byte, then the word, for every record
  std::string canonical_;
  std::vector<std::size_t> slots_;  // offset + 1 in canonical_, 0 for none
  std::size_t count_ = 0;
};

}  // namespace lexiform::library
