// Hunspell dictionaries (.dic) among the lists given to prepare: the
// number of words on the first line, then a word a line, many followed by
// '/' and the flags naming the affixes it takes ("hello/MS"). Such a file
// is not a word list: its count would be taken as a word and its flags as
// letters, and the words the affixes make would be missing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "programs/prepare/list_source.h"

namespace lexiform::prepare {

// Whether the `size` bytes look like a hunspell dictionary: the first line
// (after a UTF-8 byte-order mark) holds only a number, and at least one in
// ten of the lines that follow it, of the first thousand, hold a word,
// '/' and flags.
bool IsHunspellDictionary(const std::uint8_t* bytes, std::size_t size);

struct HunspellStems {
  std::size_t Size = 0;        // of the list left
  bool CountLine = false;      // line 1 held the count and is now empty
  std::uint32_t Flagged = 0;   // lines whose flags were left off
};

// Takes only the stems of a hunspell dictionary, in place: a count on
// line 1 is left out (the line stays, empty, so that lines keep their
// numbers), and on every line what follows the first '/' not escaped by a
// backslash (the flags) or the first tab (fields of the word's
// morphology); "\/" becomes "/". Lines end at LF or CR, as prepare's.
HunspellStems TakeHunspellStems(std::uint8_t* bytes, std::size_t size);

// The same as a list is read: the stems of the dictionary `source` gives,
// byte for byte what TakeHunspellStems leaves, taken as they come so that
// the dictionary is never held. `start` is the dictionary's first bytes
// (at least its first line, unless it has fewer), which tell whether line
// 1 is the count; `source` gives them too.
class HunspellStemSource : public ListSource {
 public:
  HunspellStemSource(ListSource& source, const std::uint8_t* start, std::size_t size);
  Status Read(std::uint8_t* into, std::size_t room, std::size_t& got) override;
  // What was left off so far (Size is not counted).
  const HunspellStems& Stems() const { return stems_; }

 private:
  // Takes the byte `c` of the dictionary; what is kept goes to `out`.
  void Take(std::uint8_t c, std::uint8_t*& out);

  ListSource& source_;
  HunspellStems stems_;
  std::size_t markLeft_ = 0;  // bytes of a byte-order mark still to pass
  bool skipCount_ = false;    // line 1 is the count, being left out
  bool skipping_ = false;     // past the word: flags or fields
  bool flagged_ = false;      // the line's flags were found
  bool escape_ = false;       // a backslash held back
  bool carried_ = false;      // a byte of the stems left for the next read
  std::uint8_t carry_ = 0;
};

}  // namespace lexiform::prepare
