// The words of one batch of lookups (word_lookup.h), held compactly so
// that a batch can be large and the dictionary is read once for many
// words: one block of text with, per word, the length of its canonical
// form, the row and column its search starts at, whether it was found and
// then the canonical form itself. A word is known by where it starts in
// that block; nothing is allocated per word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lexiform {

struct LookupWord;

class LookupBatch {
 public:
  // A word of the batch: where it starts in the batch's text. The words
  // are walked in the order added from First() by Next() up to End().
  using WordId = std::uint32_t;

  // Room for `textBytes` bytes of words, asked for at once: a block that
  // grows by copies would hold the old copy and the new one together.
  void Reserve(std::size_t textBytes) { text_.reserve(textBytes); }
  // Adds `word` (code page 437, lower-cased A to Z; any length). A word
  // no dictionary can hold (no bytes, or more than 30) is kept too, and is
  // never found.
  WordId Add(std::string_view word);
  // A word prepared by PrepareLookup (word_lookup.h), found already or not.
  WordId Add(const LookupWord& prepared);
  void Clear() {
    text_.clear();
    size_ = 0;
  }

  std::size_t Size() const { return size_; }
  // Bytes held by the words, for a caller that bounds a batch: a word adds
  // at most 34.
  std::size_t TextBytes() const { return text_.size(); }

  WordId First() const { return 0; }
  WordId End() const { return static_cast<WordId>(text_.size()); }
  WordId Next(WordId id) const {
    return id + static_cast<WordId>(kHeadBytes + Byte(id, kLengthAt));
  }

  // The canonical form of the word (canonical_word.h); empty for a word
  // no dictionary can hold.
  std::string_view Canonical(WordId id) const {
    return {text_.data() + id + kHeadBytes, Byte(id, kLengthAt)};
  }
  // The row's letter, or 0 for a word that has no row.
  std::uint8_t Row(WordId id) const { return Byte(id, kRowAt); }
  // The column of the entry the search starts at, 0 for a to 25 for z.
  std::uint8_t Column(WordId id) const { return Byte(id, kColumnAt); }
  bool Found(WordId id) const { return Byte(id, kFoundAt) != 0; }
  void MarkFound(WordId id) { text_[id + kFoundAt] = 1; }

 private:
  static constexpr std::size_t kLengthAt = 0;
  static constexpr std::size_t kRowAt = 1;
  static constexpr std::size_t kColumnAt = 2;
  static constexpr std::size_t kFoundAt = 3;
  static constexpr std::size_t kHeadBytes = 4;

  std::uint8_t Byte(WordId id, std::size_t at) const {
    return static_cast<std::uint8_t>(text_[id + at]);
  }

  std::string text_;
  std::size_t size_ = 0;
};

}  // namespace lexiform
