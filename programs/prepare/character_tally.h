// Counts by character, for the report: how many words each character cost
// (a character code page 437 lacks) or changed (a capital lowered). Kept
// for each piece of the list on its own and added up at the end.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lexiform::prepare {

class CharacterTally {
 public:
  using Count = std::pair<char32_t, std::int64_t>;

  void Add(char32_t character) { ++counts_[character]; }
  void Merge(const CharacterTally& other);
  std::int64_t Total() const;
  std::size_t Characters() const { return counts_.size(); }
  // The `most` characters of the highest counts, highest first; of equal
  // counts, the lower character first.
  std::vector<Count> Highest(std::size_t most) const;

 private:
  std::unordered_map<char32_t, std::int64_t> counts_;
};

}  // namespace lexiform::prepare
