// The words of the list being prepared, each once: their bytes kept in
// the list's own buffer, where the text they came from was, and one small
// entry per word with its order key and the line it came from. A word
// seen before is not added again; the caller learns the line of the first.
//
// A word's bytes are followed in the buffer by one byte holding its
// length; the entry holds the position of that byte.
#pragma once

#include <cstdint>
#include <vector>

#include "wordlist/word_order.h"

namespace lexiform::prepare {

struct WordEntry {
  std::uint64_t Key;  // WordOrderKey of the word
  // Position of the length byte that follows the word's bytes; 0 once the
  // word has been dropped.
  std::uint32_t End;
  std::uint32_t Line;  // line of the list; 0 for a word added to it
};

// Line of a word added to the list rather than read from it.
inline constexpr std::uint32_t AddedWordLine = 0;

// A word as Add takes it: 30 bytes and zeros up to a multiple of eight.
inline constexpr int PaddedWordSize = 32;

class WordSet {
 public:
  // Words are written into `buffer` from position `first` on. The caller
  // keeps the writing ahead of nothing it still has to read.
  WordSet(std::vector<std::uint8_t>& buffer, std::size_t first);

  // Adds the word (1 to 30 bytes; `padded` holds PaddedWordSize bytes,
  // zero past the word) at the write position, which moves on past it.
  // Returns true when the word is new; otherwise `firstLine` receives the
  // line of the same word added before and nothing is written.
  bool Add(const std::uint8_t* padded, std::uint8_t length, std::uint32_t line,
           std::uint32_t& firstLine);

  // Where the next word goes.
  std::size_t WritePosition() const { return write_; }

  std::vector<WordEntry>& Entries() { return entries_; }
  const std::vector<WordEntry>& Entries() const { return entries_; }
  WordBytes Word(const WordEntry& entry) const {
    const std::uint8_t length = buffer_[entry.End];
    return {buffer_.data() + entry.End - length, length};
  }
  // The hash table is no longer needed once every word is in.
  void EndAdding();

 private:
  void Grow();
  void Place(std::uint32_t index, std::uint64_t hash);

  std::vector<std::uint8_t>& buffer_;
  std::size_t write_;
  std::vector<WordEntry> entries_;
  // Entry number + 1 of each occupied slot, 0 for a free one.
  std::vector<std::uint32_t> slots_;
  std::uint64_t mask_ = 0;
};

}  // namespace lexiform::prepare
