/*
 * Removes repeated words while compacting the kept ones into the buffer. Offer copies a word into
 * a ring, and Add later looks it up in an open-addressed table and either reports a repeat or
 * appends bytes and entry. Flush must run before the entries are complete, and EndAdding comes
 * last, since Offer needs the table.
 */
#include "programs/prepare/word_set.h"

#include <cstring>

namespace lexiform::prepare {

namespace {

constexpr std::size_t kFirstSlots = 1 << 16;
constexpr int kChunk = 8;

// A hash of the word's bytes, eight at a time, every bit mixed into the
// low ones that choose the slot.
std::uint64_t Hash(const std::uint8_t* padded, std::uint8_t length) {
  // Seeding with the length separates words whose padded bytes are equal. Whole chunks are read,
  // so a 9-byte word takes in 16 bytes and the padding must be zero.
  std::uint64_t h = 0x9E3779B97F4A7C15ull * (length + 1u);
  for (int at = 0; at < length; at += kChunk) {
    std::uint64_t chunk;
    std::memcpy(&chunk, padded + at, kChunk);
    h = (h ^ chunk) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 32;
  }
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 33);
}

std::uint64_t HashOfStored(WordBytes word) {
  // In the buffer a word is followed by its length byte, not zeros, so it is padded again to get
  // the hash Offer computed.
  std::uint8_t padded[PaddedWordSize] = {};
  std::memcpy(padded, word.data(), word.size());
  return Hash(padded, static_cast<std::uint8_t>(word.size()));
}

}  // namespace

WordSet::WordSet(std::vector<std::uint8_t>& buffer, std::size_t first, DuplicateSink& duplicates)
    : buffer_(buffer),
      write_(first),
      duplicates_(duplicates),
      slots_(kFirstSlots),
      mask_(kFirstSlots - 1) {}

void WordSet::Offer(const std::uint8_t* padded, std::uint8_t length, std::uint32_t line) {
  if (offered_ - handled_ == kInFlight) Add(ring_[handled_++ % kInFlight]);
  Pending& word = ring_[offered_++ % kInFlight];
  std::memcpy(word.Padded, padded, PaddedWordSize);
  word.Length = length;
  word.Line = line;
  word.Key = WordOrderKey({padded, length});
  word.Hash = Hash(padded, length);
  __builtin_prefetch(&slots_[word.Hash & mask_]);
  // A word offered earlier: its slot has arrived, its entry is asked for.
  if (offered_ - handled_ > kEntryFetch) {
    // With 9 words waiting this is the oldest, handled 8 offers later. The fetches are only hints:
    // Add probes afresh, so a Grow in between does no harm.
    const Pending& earlier = ring_[(offered_ - kEntryFetch - 1) % kInFlight];
    const std::uint32_t taken = slots_[earlier.Hash & mask_];
    if (taken != 0) __builtin_prefetch(&entries_[taken - 1]);
  }
}

void WordSet::Flush() {
  while (handled_ < offered_) Add(ring_[handled_++ % kInFlight]);
}

void WordSet::Add(const Pending& word) {
  const std::uint8_t length = word.Length;
  for (std::uint64_t slot = word.Hash & mask_;; slot = (slot + 1) & mask_) {
    const std::uint32_t taken = slots_[slot];
    // A free slot ends the probe, and there always is one because the table is kept at most half
    // full.
    if (taken == 0) break;
    const WordEntry& entry = entries_[taken - 1];
    if (entry.Key == word.Key && buffer_[entry.End] == length &&
        std::memcmp(buffer_.data() + entry.End - length, word.Padded, length) == 0) {
      duplicates_.Duplicate(word.Padded, length, word.Line, entry.Line);
      return;
    }
  }
  // With write_ at 100, "cat" fills 100 to 102, its length goes to 103, which becomes End, and
  // write_ moves to 104.
  std::memcpy(buffer_.data() + write_, word.Padded, length);
  write_ += length;
  buffer_[write_] = length;
  entries_.push_back({word.Key, static_cast<std::uint32_t>(write_), word.Line});
  ++write_;
  // The 32769th word doubles the first 65536 slots. Grow places every entry, the new one included,
  // hence no Place in that branch.
  if (entries_.size() * 2 > slots_.size()) {
    Grow();
  } else {
    Place(static_cast<std::uint32_t>(entries_.size() - 1), word.Hash);
  }
}

void WordSet::Place(std::uint32_t index, std::uint64_t hash) {
  std::uint64_t slot = hash & mask_;
  while (slots_[slot] != 0) slot = (slot + 1) & mask_;
  slots_[slot] = index + 1;
}

void WordSet::Grow() {
  // Doubling keeps the size a power of two, which the mask relies on.
  slots_.assign(slots_.size() * 2, 0);
  mask_ = slots_.size() - 1;
  for (std::uint32_t i = 0; i < entries_.size(); ++i) Place(i, HashOfStored(Word(entries_[i])));
}

void WordSet::EndAdding() {
  slots_.clear();
  slots_.shrink_to_fit();
}

}  // namespace lexiform::prepare
