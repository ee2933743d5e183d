/*
 * Keeps each distinct word once with the line it was first given, and answers whether a word came
 * before. FindOrAdd hashes the word and probes slots_ until it meets the word or a free slot; a
 * new word goes into the arena through Append and its position into that slot. Records never move,
 * so Grow can rebuild the table from positions alone.
 */
#include "programs/lint/seen_words.h"

#include <cstring>

#include "dictionary/dictionary_format.h"

namespace lexiform::lint {

namespace {

constexpr std::size_t kFirstSlots = std::size_t{1} << 16;
// A line number takes at most ten bytes of seven bits.
constexpr std::size_t kLineBytesMax = 10;
// The most one record can take: length byte, word and line number. Append checks room against this
// and not the word's own length, so callers must keep words within MaxWordLength.
constexpr std::size_t kRecordMax = 1 + MaxWordLength + kLineBytesMax;
constexpr std::uint8_t kMoreBit = 0x80;
constexpr std::uint8_t kSevenBits = 0x7F;
constexpr std::uint64_t kFnvBasis = 0xCBF29CE484222325;
constexpr std::uint64_t kFnvPrime = 0x100000001B3;
constexpr std::uint64_t kMixMultiplier = 0xFF51AFD7ED558CCD;

}  // namespace

SeenWords::SeenWords(std::size_t blockLimit)
    : blockLimit_(blockLimit < MaxArenaBlocks ? blockLimit : MaxArenaBlocks),
      slots_(kFirstSlots, 0) {}

std::uint64_t SeenWords::Hash(std::string_view word) const {
  std::uint64_t h = kFnvBasis;
  for (char c : word) h = (h ^ static_cast<std::uint8_t>(c)) * kFnvPrime;
  // The low bits choose the slot; every bit of the word must reach them.
  h ^= h >> 33;
  h *= kMixMultiplier;
  return h ^ (h >> 33);
}

std::string_view SeenWords::WordAt(std::uint32_t position) const {
  const std::uint8_t* at = blocks_[position / ArenaBlockSize].get() + position % ArenaBlockSize;
  return {reinterpret_cast<const char*>(at + 1), at[0]};
}

std::int64_t SeenWords::LineAt(std::uint32_t position) const {
  const std::uint8_t* at = blocks_[position / ArenaBlockSize].get() + position % ArenaBlockSize;
  at += 1 + at[0];
  std::uint64_t line = 0;
  for (int shift = 0;; shift += 7, ++at) {
    line |= static_cast<std::uint64_t>(*at & kSevenBits) << shift;
    if ((*at & kMoreBit) == 0) break;
  }
  return static_cast<std::int64_t>(line);
}

bool SeenWords::Append(std::string_view word, std::int64_t line, std::uint32_t& position) {
  // A record must lie whole in one block, as WordAt and LineAt read straight on; the short rest of
  // a block is left unused. used_ starts at ArenaBlockSize, so the first word allocates the first
  // block.
  if (ArenaBlockSize - used_ < kRecordMax) {
    if (blocks_.size() >= blockLimit_) return false;
    blocks_.push_back(std::make_unique<std::uint8_t[]>(ArenaBlockSize));
    used_ = 0;
  }
  position = static_cast<std::uint32_t>((blocks_.size() - 1) * ArenaBlockSize + used_);
  std::uint8_t* at = blocks_.back().get() + used_;
  *at++ = static_cast<std::uint8_t>(word.size());
  std::memcpy(at, word.data(), word.size());
  at += word.size();
  auto rest = static_cast<std::uint64_t>(line);
  while (rest > kSevenBits) {
    *at++ = static_cast<std::uint8_t>((rest & kSevenBits) | kMoreBit);
    rest >>= 7;
  }
  *at++ = static_cast<std::uint8_t>(rest);
  used_ = static_cast<std::size_t>(at - blocks_.back().get());
  return true;
}

void SeenWords::Grow() {
  std::vector<std::uint32_t> old(slots_.size() * 2, 0);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (std::uint32_t entry : old) {
    if (entry == 0) continue;
    // Hashes are not stored, so each is worked out again from the arena. The words are distinct,
    // so finding a free slot needs no comparison.
    std::size_t slot = Hash(WordAt(entry - 1)) & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = entry;
  }
}

std::optional<std::int64_t> SeenWords::FindOrAdd(std::string_view word, std::int64_t line) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = Hash(word) & mask;
  for (; slots_[slot] != 0; slot = (slot + 1) & mask) {
    const std::uint32_t position = slots_[slot] - 1;
    if (WordAt(position) == word) return LineAt(position);
  }
  std::uint32_t position = 0;
  // Once refused, every later new word is refused too, whatever its length; words already held are
  // still found.
  if (!Append(word, line, position)) {
    full_ = true;
    return std::nullopt;
  }
  slots_[slot] = position + 1;
  // Word 32769 doubles the first 65536 slots. The free half is what ends each probe.
  if (++count_ * 2 > slots_.size()) Grow();
  return std::nullopt;
}

}  // namespace lexiform::lint
