/*
 * Keeps one entry for each different word, using a hash table with open slots that holds places in
 * kept_. An entry passes through a ring in three steps: Offer stores it, HashOne finds its slot,
 * and Settle logs it as a duplicate or keeps it. Flush must follow the last Offer, or the entries
 * still in the ring are lost. The buffer's words must stay as they are until then, since Settle
 * and Grow read them again.
 */
#include "programs/prepare/word_dedup.h"

#include <cstring>
#include <string>

#include "programs/prepare/utf8_display.h"

namespace lexiform::prepare {

namespace {

constexpr std::size_t kFirstSlots = 1 << 12;
constexpr int kChunk = 8;
constexpr int kCacheLine = 64;

// A hash of the word's bytes, eight at a time, every bit mixed into the
// low ones that choose the slot.
std::uint64_t Hash(WordBytes word) {
  // The zeros let the last chunk be read whole: a word of 10 bytes takes two chunks, the second
  // with 2 bytes and 6 zeros.
  std::uint8_t padded[PaddedWordSize] = {};
  std::memcpy(padded, word.data(), word.size());
  std::uint64_t h = 0x9E3779B97F4A7C15ull * (word.size() + 1u);
  for (std::size_t at = 0; at < word.size(); at += kChunk) {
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

}  // namespace

WordDedup::WordDedup(const std::uint8_t* buffer, DropLog& log, std::vector<WordEntry>& kept)
    : buffer_(buffer), log_(log), kept_(kept), slots_(kFirstSlots),
      mask_(kFirstSlots - 1) {}

void WordDedup::Offer(const PieceWord& word, std::uint32_t lineOffset) {
  // The first word is hashed in the ninth call and settled in the seventeenth, which frees its
  // place in the ring for the new one.
  if (offered_ - settled_ == kInFlight) Settle(ring_[settled_++ % kInFlight]);
  if (offered_ - hashed_ == kHashAfter) HashOne(ring_[hashed_++ % kInFlight]);
  Pending& pending = ring_[offered_++ % kInFlight];
  pending.Word = word;
  pending.Word.Line += lineOffset;
  const std::uint32_t end = word.End;
  // The word's bytes end at its length byte and may begin on the line
  // before.
  __builtin_prefetch(buffer_ + end);
  __builtin_prefetch(buffer_ + end - kCacheLine / 2);
}

void WordDedup::Flush() {
  while (hashed_ < offered_) HashOne(ring_[hashed_++ % kInFlight]);
  while (settled_ < offered_) Settle(ring_[settled_++ % kInFlight]);
}

void WordDedup::HashOne(Pending& pending) {
  pending.Hash = Hash(WordOf(buffer_, pending.Word.End));
  __builtin_prefetch(&slots_[pending.Hash & mask_]);
}

void WordDedup::Settle(const Pending& pending) {
  const WordBytes word = WordOf(buffer_, pending.Word.End);
  // The slot is worked out afresh from the hash, because the table may have grown since HashOne.
  // The search ends, as at least half of the slots are free.
  for (std::uint64_t slot = pending.Hash & mask_;; slot = (slot + 1) & mask_) {
    const std::uint32_t taken = slots_[slot];
    if (taken == 0) break;
    WordEntry& other = kept_[taken - 1];
    if (other.Key >> KeyTopShift != pending.Word.KeyTop) continue;
    const WordBytes otherWord = WordOf(buffer_, other);
    if (otherWord.size() == word.size() &&
        std::memcmp(otherWord.data(), word.data(), word.size()) == 0) {
      if (pending.Word.Line < other.Line) {
        Log(word, other.Line, pending.Word.Line);
        other.Line = pending.Word.Line;
      } else {
        Log(word, pending.Word.Line, other.Line);
      }
      return;
    }
  }
  kept_.push_back({WordOrderKey(word), pending.Word.End, pending.Word.Line});
  // The 2049th word doubles the first 4096 slots. Grow places the new entry along with the others,
  // so Place is not called again.
  if (kept_.size() * 2 > slots_.size()) {
    Grow();
  } else {
    Place(static_cast<std::uint32_t>(kept_.size() - 1), pending.Hash);
  }
}

void WordDedup::Log(WordBytes word, std::uint32_t line, std::uint32_t firstLine) {
  // The texts are built only for a wanted entry; otherwise the duplicate is just counted.
  if (log_.Wanted(DropReason::Duplicate, line)) {
    log_.Add({line, DropReason::Duplicate, ShowCp437(word.data(), word.size()),
              "the same word as line " + std::to_string(firstLine) + " after lowering"});
  } else {
    log_.Count(DropReason::Duplicate);
  }
}

// The word must not be in the table yet: nothing is compared here.
void WordDedup::Place(std::uint32_t index, std::uint64_t hash) {
  std::uint64_t slot = hash & mask_;
  while (slots_[slot] != 0) slot = (slot + 1) & mask_;
  slots_[slot] = index + 1;
}

void WordDedup::Grow() {
  slots_.assign(slots_.size() * 2, 0);
  mask_ = slots_.size() - 1;
  // Hashes are not stored, so each is made again from the word's bytes.
  for (std::uint32_t i = 0; i < kept_.size(); ++i) Place(i, Hash(WordOf(buffer_, kept_[i])));
}

}  // namespace lexiform::prepare
