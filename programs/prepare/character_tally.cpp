/*
 * Sums and ranks per-character counts held in a hash map, whose order is arbitrary, so the ranking
 * has to impose its own.
 */
#include "programs/prepare/character_tally.h"

#include <algorithm>

namespace lexiform::prepare {

void CharacterTally::Merge(const CharacterTally& other) {
  for (const auto& [character, count] : other.counts_) counts_[character] += count;
}

std::int64_t CharacterTally::Total() const {
  std::int64_t total = 0;
  for (const auto& entry : counts_) total += entry.second;
  return total;
}

std::vector<CharacterTally::Count> CharacterTally::Highest(std::size_t most) const {
  std::vector<Count> out(counts_.begin(), counts_.end());
  auto higher = [](const Count& a, const Count& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  };
  // Asking for more than there are gives them all; only the first `kept` are put in order, and the
  // rest are cut off below.
  const std::size_t kept = std::min(most, out.size());
  std::partial_sort(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(kept), out.end(),
                    higher);
  out.resize(kept);
  return out;
}

}  // namespace lexiform::prepare
