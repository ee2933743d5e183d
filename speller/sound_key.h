// How a word sounds, roughly: the key under which words that are spelt
// differently but sound alike meet, for misspellings that two edits do
// not reach ("algorhytm" for "algorithm", "cilyndre" for "cylinder").
//
// The key keeps the first letter's class and then the classes of the
// consonants: vowels and h, w, y are dropped, letters that sound alike
// share a class (c k q; s z x; f v and ph; d t; b p; g j), accented
// letters count as their base letter, and a class repeated in a row counts
// once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "speller/word_set.h"

namespace lexiform {

std::string SoundKey(std::u32string_view word);

struct SoundIndexEntry {
  std::uint32_t Hash;  // of the word's key
  std::uint32_t Word;  // index in the set
};

// The sound keys of a WordSet's words, worked out when first asked for and
// for words added since, sorted by the key's hash, with a table of where
// each hash's words start: a key is found in one probe or a few, most
// derived keys (which match no word) without reading the words.
class SoundIndex {
 public:
  explicit SoundIndex(const WordSet& words) : words_(words) {}
  void Forget() {
    entries_.clear();
    runs_.clear();
    indexed_ = 0;
  }
  // The words whose key is `key`, or `key` with one class less, and when
  // `wide` one more, one changed or two neighbours swapped, appended to `out` (indices in the set; a word may come twice).
  void Find(const std::string& key, bool wide, std::vector<std::size_t>& out);

 private:
  void Extend();
  void Lookup(std::string_view key, std::vector<std::size_t>& out) const;

  const WordSet& words_;
  using Entry = SoundIndexEntry;
  std::vector<Entry> entries_;  // sorted by Hash
  // Open addressing by the hash's low bits: a hash and where its entries
  // start, kNoRun for a free slot.
  struct Slot {
    std::uint32_t Hash;
    std::uint32_t Start;
  };
  static constexpr std::uint32_t kNoRun = 0xFFFFFFFF;
  std::vector<Slot> runs_;
  std::size_t indexed_ = 0;
};

}  // namespace lexiform
