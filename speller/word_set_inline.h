// The look-up path of WordSet, which every checked word takes, and the
// appending of a dictionary's words as they are decoded.
#pragma once

#include <cstring>

#include "dictionary/reader/canonical_hash.h"

namespace lexiform {

inline std::uint64_t WordSet::Hash(std::string_view bytes) {
  return HashCanonical(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Leaves the table and sealed_ alone; the word can be found only once Seal or Add has filed it.
inline void WordSet::Append(std::string_view canonical) {
  // The length is kept in one byte, hence the upper bound.
  if (canonical.empty() || canonical.size() > MaxWordBytes) return;
  starts_.push_back(static_cast<std::uint32_t>(text_.size()));
  text_.push_back(static_cast<char>(canonical.size()));
  text_.append(canonical.data(), canonical.size());
}

inline bool WordSet::Same(std::uint32_t start, std::string_view bytes) const {
  return static_cast<unsigned char>(text_[start]) == bytes.size() &&
         std::memcmp(text_.data() + start + 1, bytes.data(), bytes.size()) == 0;
}

// Needs a table that is not empty and has a free slot, since only a match or a free slot ends the
// loop. The size is a power of two, so the mask wraps the index.
inline std::size_t WordSet::Probe(std::string_view word, std::uint64_t hash, bool& found) const {
  std::size_t i = hash & mask_;
  for (;; i = (i + 1) & mask_) {
    const std::uint64_t slot = slots_[i];
    if (slot == 0) break;
    // The cast drops the tag, leaving start plus one; the word at 0 is stored as 1, which keeps 0
    // for free slots.
    if ((slot & kTagMask) == (hash & kTagMask) &&
        Same(static_cast<std::uint32_t>(slot) - 1, word)) {
      found = true;
      return i;
    }
  }
  found = false;
  return i;
}

inline bool WordSet::Contains(std::string_view canonical) const {
  // Before anything is filed there are no slots for Probe to read.
  if (slots_.empty() || canonical.empty()) return false;
  bool found = false;
  Probe(canonical, Hash(canonical), found);
  return found;
}

}  // namespace lexiform
