// The look-up path of WordSet, which every checked word takes.
#pragma once

#include <cstring>

namespace lexiform {

inline std::uint64_t WordSet::Hash(std::string_view bytes) {
  // FNV-1a, then a final mix so that the low bits the table uses and the
  // high bits of the tag depend on every byte.
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  h ^= h >> 29;
  h *= 0xbf58476d1ce4e5b9ull;
  h ^= h >> 32;
  return h;
}

inline bool WordSet::Same(std::uint32_t start, std::string_view bytes) const {
  return static_cast<unsigned char>(text_[start]) == bytes.size() &&
         std::memcmp(text_.data() + start + 1, bytes.data(), bytes.size()) == 0;
}

inline std::size_t WordSet::Probe(std::string_view word, std::uint64_t hash, bool& found) const {
  std::size_t i = hash & mask_;
  for (;; i = (i + 1) & mask_) {
    const std::uint64_t slot = slots_[i];
    if (slot == 0) break;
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
  if (slots_.empty() || canonical.empty()) return false;
  bool found = false;
  Probe(canonical, Hash(canonical), found);
  return found;
}

}  // namespace lexiform
