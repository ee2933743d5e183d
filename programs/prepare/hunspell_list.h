// Hunspell dictionaries (.dic) among the lists given to prepare: the
// number of words on the first line, then a word a line, many followed by
// '/' and the flags naming the affixes it takes ("hello/MS"). Such a file
// is not a word list: its count would be taken as a word and its flags as
// letters, and the words the affixes make would be missing.
#pragma once

#include <cstddef>
#include <cstdint>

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

}  // namespace lexiform::prepare
