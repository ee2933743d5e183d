#include "speller/word_set.h"

namespace lexiform {

namespace {

constexpr std::size_t kMaxWordBytes = 255;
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
  hashes_.reserve(words);
}

void WordSet::Rehash(std::size_t slots) {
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

void WordSet::Append(std::string_view canonical) {
  if (canonical.empty() || canonical.size() > kMaxWordBytes) return;
  starts_.push_back(static_cast<std::uint32_t>(text_.size()));
  text_.push_back(static_cast<char>(canonical.size()));
  text_.append(canonical.data(), canonical.size());
  if (hashes_.capacity() != 0) hashes_.push_back(Hash(canonical));
}

void WordSet::Seal() {
  if (TableSizeFor(starts_.size()) > slots_.size()) Rehash(TableSizeFor(starts_.size()));
  // The hashes are known ahead (worked out as the words came, while their
  // bytes were at hand), so that each word's slot can be fetched while the
  // words before it are filed.
  const std::size_t count = starts_.size();
  std::vector<std::uint64_t> hashes = std::move(hashes_);
  hashes_ = {};
  if (hashes.size() != count - sealed_) {
    hashes.resize(count - sealed_);
    for (std::size_t w = sealed_; w < count; ++w) hashes[w - sealed_] = Hash(TextAt(starts_[w]));
  }
  std::size_t kept = sealed_;
  for (std::size_t w = sealed_; w < count; ++w) {
    if (w + kPrefetchAhead < count) {
      __builtin_prefetch(&slots_[hashes[w + kPrefetchAhead - sealed_] & mask_]);
    }
    const std::uint64_t hash = hashes[w - sealed_];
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
  if (canonical.empty() || canonical.size() > kMaxWordBytes) return false;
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
