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

// Told of each word that was seen before.
class DuplicateSink {
 public:
  virtual ~DuplicateSink() = default;
  virtual void Duplicate(const std::uint8_t* word, std::uint8_t length, std::uint32_t line,
                         std::uint32_t firstLine) = 0;
};

class WordSet {
 public:
  // Words are written into `buffer` from position `first` on. The caller
  // keeps the writing ahead of nothing it still has to read.
  WordSet(std::vector<std::uint8_t>& buffer, std::size_t first, DuplicateSink& duplicates);

  // Takes the word (1 to 30 bytes; `padded` holds PaddedWordSize bytes,
  // zero past the word). A new word is written at the write position,
  // which moves on past it; a word seen before goes to the sink, with the
  // line of its first appearance. Words are handled a few calls after
  // they are offered, so that the memory each needs is fetched while
  // others are handled; Flush handles the rest.
  void Offer(const std::uint8_t* padded, std::uint8_t length, std::uint32_t line);
  void Flush();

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
  struct Pending {
    std::uint8_t Padded[PaddedWordSize];
    std::uint64_t Key;
    std::uint64_t Hash;
    std::uint32_t Line;
    std::uint8_t Length;
  };
  // Words in flight: offered, their slot and then their entry fetched.
  static constexpr std::size_t kInFlight = 16;
  static constexpr std::size_t kEntryFetch = kInFlight / 2;

  void Add(const Pending& word);
  void Grow();
  void Place(std::uint32_t index, std::uint64_t hash);

  std::vector<std::uint8_t>& buffer_;
  std::size_t write_;
  DuplicateSink& duplicates_;
  std::vector<WordEntry> entries_;
  // Entry number + 1 of each occupied slot, 0 for a free one.
  std::vector<std::uint32_t> slots_;
  std::uint64_t mask_ = 0;
  Pending ring_[kInFlight];
  std::size_t offered_ = 0;
  std::size_t handled_ = 0;
};

}  // namespace lexiform::prepare
