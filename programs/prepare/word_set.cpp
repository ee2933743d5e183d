#include "programs/prepare/word_set.h"

#include <cstring>

namespace lexiform::prepare {

namespace {

constexpr std::size_t kFirstSlots = 1 << 16;
constexpr int kChunk = 8;

// A hash of the word's bytes, eight at a time.
std::uint64_t Hash(const std::uint8_t* padded, std::uint8_t length) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull * (length + 1u);
  for (int at = 0; at < length; at += kChunk) {
    std::uint64_t chunk;
    std::memcpy(&chunk, padded + at, kChunk);
    h = (h ^ chunk) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
  }
  return h ^ (h >> 32);
}

std::uint64_t HashOfStored(WordBytes word) {
  std::uint8_t padded[PaddedWordSize] = {};
  std::memcpy(padded, word.data(), word.size());
  return Hash(padded, static_cast<std::uint8_t>(word.size()));
}

}  // namespace

WordSet::WordSet(std::vector<std::uint8_t>& buffer, std::size_t first)
    : buffer_(buffer), write_(first), slots_(kFirstSlots), mask_(kFirstSlots - 1) {}

bool WordSet::Add(const std::uint8_t* padded, std::uint8_t length, std::uint32_t line,
                  std::uint32_t& firstLine) {
  const std::uint64_t key = WordOrderKey({padded, length});
  const std::uint64_t hash = Hash(padded, length);
  for (std::uint64_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
    const std::uint32_t taken = slots_[slot];
    if (taken == 0) break;
    const WordEntry& entry = entries_[taken - 1];
    if (entry.Key == key && buffer_[entry.End] == length &&
        std::memcmp(buffer_.data() + entry.End - length, padded, length) == 0) {
      firstLine = entry.Line;
      return false;
    }
  }
  std::memcpy(buffer_.data() + write_, padded, length);
  write_ += length;
  buffer_[write_] = length;
  entries_.push_back({key, static_cast<std::uint32_t>(write_), line});
  ++write_;
  if (entries_.size() * 2 > slots_.size()) {
    Grow();
  } else {
    Place(static_cast<std::uint32_t>(entries_.size() - 1), hash);
  }
  return true;
}

void WordSet::Place(std::uint32_t index, std::uint64_t hash) {
  std::uint64_t slot = hash & mask_;
  while (slots_[slot] != 0) slot = (slot + 1) & mask_;
  slots_[slot] = index + 1;
}

void WordSet::Grow() {
  slots_.assign(slots_.size() * 2, 0);
  mask_ = slots_.size() - 1;
  for (std::uint32_t i = 0; i < entries_.size(); ++i) Place(i, HashOfStored(Word(entries_[i])));
}

void WordSet::EndAdding() {
  slots_.clear();
  slots_.shrink_to_fit();
}

}  // namespace lexiform::prepare
