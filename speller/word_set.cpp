#include "speller/word_set.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace lexiform {

namespace {

// Asks the system to back the untouched block at `block` (`bytes` long)
// with large pages where it can: a dictionary's words fill some 20 MB at
// once, and faulting them in a small page at a time, with as many TLB
// misses while the table is filled, is a fifth of the load's time. Only
// advice: where it is not taken nothing changes.
void AdviseLargePages(const void* block, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0) return;
  const auto pageBytes = static_cast<std::uintptr_t>(page);
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (start + pageBytes - 1) & ~(pageBytes - 1);
  const std::uintptr_t end = (start + bytes) & ~(pageBytes - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  (void)block;
  (void)bytes;
#endif
}

constexpr std::size_t kFirstTableSize = 1024;
// How far ahead of the word being filed the table is fetched into the
// cache while a dictionary's words are sealed in.
constexpr std::size_t kPrefetchAhead = 32;

// A table at most five eighths full keeps probe runs short (the tags spare
// most comparisons of text on the way).
std::size_t TableSizeFor(std::size_t words) {
  std::size_t size = kFirstTableSize;
  while (size * 5 < words * 8) size *= 2;
  return size;
}

}  // namespace

void WordSet::Reserve(std::size_t words, std::size_t textBytes) {
  text_.reserve(textBytes);
  starts_.reserve(words);
  AdviseLargePages(text_.data(), text_.capacity());
  AdviseLargePages(starts_.data(), starts_.capacity() * sizeof(std::uint32_t));
}

void WordSet::Rehash(std::size_t slots) {
  // A new block, advised before its first byte is written.
  slots_ = std::vector<std::uint64_t>();
  slots_.reserve(slots);
  AdviseLargePages(slots_.data(), slots * sizeof(std::uint64_t));
  slots_.assign(slots, 0);
  mask_ = slots - 1;
  for (std::size_t w = 0; w < sealed_; ++w) {
    const std::uint32_t start = starts_[w];
    const std::uint64_t hash = Hash(TextAt(start));
    std::size_t i = hash & mask_;
    while (slots_[i] != 0) i = (i + 1) & mask_;
    slots_[i] = SlotOf(start, hash);
  }
}

void WordSet::Seal() {
  if (TableSizeFor(starts_.size()) > slots_.size()) Rehash(TableSizeFor(starts_.size()));
  // The hashes are worked out a little ahead in a ring, so that each
  // word's slot can be fetched while the words before it are filed.
  const std::size_t count = starts_.size();
  std::uint64_t ring[kPrefetchAhead];
  for (std::size_t w = sealed_; w < count && w < sealed_ + kPrefetchAhead; ++w) {
    ring[w % kPrefetchAhead] = Hash(TextAt(starts_[w]));
  }
  std::size_t kept = sealed_;
  for (std::size_t w = sealed_; w < count; ++w) {
    const std::uint64_t hash = ring[w % kPrefetchAhead];
    if (w + kPrefetchAhead < count) {
      const std::uint64_t ahead = Hash(TextAt(starts_[w + kPrefetchAhead]));
      ring[w % kPrefetchAhead] = ahead;
      __builtin_prefetch(&slots_[ahead & mask_]);
    }
    const std::uint32_t start = starts_[w];
    bool found = false;
    const std::size_t i = Probe(TextAt(start), hash, found);
    if (found) continue;
    slots_[i] = SlotOf(start, hash);
    starts_[kept++] = start;
  }
  starts_.resize(kept);
  sealed_ = kept;
}

bool WordSet::Add(std::string_view canonical) {
  if (canonical.empty() || canonical.size() > MaxWordBytes) return false;
  if (TableSizeFor(sealed_ + 1) > slots_.size()) Rehash(TableSizeFor(2 * (sealed_ + 1)));
  const std::uint64_t hash = Hash(canonical);
  bool found = false;
  const std::size_t i = Probe(canonical, hash, found);
  if (found) return false;
  const auto start = static_cast<std::uint32_t>(text_.size());
  Append(canonical);
  slots_[i] = SlotOf(start, hash);
  ++sealed_;
  return true;
}

std::size_t WordSet::MemoryBytes() const {
  return text_.capacity() + starts_.capacity() * sizeof(std::uint32_t) +
         slots_.capacity() * sizeof(std::uint64_t);
}

}  // namespace lexiform
