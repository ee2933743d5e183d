// The words of a dictionary held in memory: every word once, by its
// canonical form (dictionary/reader/canonical_word.h), in one block of
// text with an open-addressing table of where each word starts. A look-up
// is a hash and, mostly, one comparison; nothing is allocated per word.
//
// The words keep the order in which they were added (the dictionary's
// record order, then the personal words), which the suggestion search
// walks: words that share leading bytes with the word before them share
// that part of its work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexiform {

class WordSet {
 public:
  // The longest word a set holds, in bytes.
  static constexpr std::size_t MaxWordBytes = 255;

  // Room for `words` words and `textBytes` bytes of their text (with a
  // length byte each) to be appended without a copy.
  void Reserve(std::size_t words, std::size_t textBytes);

  // Adds a canonical form (1 to 255 bytes); false when it was there
  // already (or is empty or longer).
  bool Add(std::string_view canonical);
  // Many words at once, as a dictionary is read: Append keeps each word
  // without looking it up, and Seal then files them all in the table, a
  // word met twice once. Contains and Add wait for Seal.
  void Append(std::string_view canonical);
  void Seal();
  bool Contains(std::string_view canonical) const;

  std::size_t Size() const { return starts_.size(); }
  // The i-th word added.
  std::string_view Word(std::size_t i) const {
    const std::uint32_t at = starts_[i];
    return {text_.data() + at + 1, static_cast<unsigned char>(text_[at])};
  }
  // Bytes held (text and table), for the figures of the bench.
  std::size_t MemoryBytes() const;

 private:
  static std::uint64_t Hash(std::string_view bytes);
  // A slot holds the word's start plus one in its low half and the high
  // half of its hash in the other, so that most slots of other words are
  // told apart without reading their text.
  static std::uint64_t SlotOf(std::uint32_t start, std::uint64_t hash) {
    return (hash & kTagMask) | (static_cast<std::uint64_t>(start) + 1);
  }
  static constexpr std::uint64_t kTagMask = 0xFFFFFFFF00000000ull;
  bool Same(std::uint32_t start, std::string_view bytes) const;
  std::string_view TextAt(std::uint32_t start) const {
    return {text_.data() + start + 1, static_cast<unsigned char>(text_[start])};
  }
  // The slot of `word` (hash `hash`): where it stands, or the free slot
  // where it would go; `found` says which.
  std::size_t Probe(std::string_view word, std::uint64_t hash, bool& found) const;
  void Rehash(std::size_t slots);

  std::string text_;                  // a length byte, then the bytes, per word
  std::vector<std::uint32_t> starts_;  // where each word starts in text_, in order added
  std::vector<std::uint64_t> slots_;   // SlotOf per used slot, 0 for a free one
  std::size_t mask_ = 0;
  std::size_t sealed_ = 0;             // words filed in the table
};

}  // namespace lexiform

#include "speller/word_set_inline.h"
