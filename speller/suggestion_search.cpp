#include "speller/suggestion_search.h"

#include <algorithm>
#include <array>

namespace lexiform {

namespace {

// Words longer than this are neither searched for nor offered.
constexpr std::size_t kLongestSearched = 60;
constexpr std::size_t kDepths = kLongestSearched + MostEditsSuggested + 1;
constexpr std::uint8_t kMostShared = 255;

using Row = std::array<std::uint8_t, kLongestSearched + 1>;

}  // namespace

void SuggestionSearch::Extend() {
  const std::size_t count = words_.Size();
  std::size_t i = shared_.size();
  shared_.resize(count);
  for (; i < count; ++i) {
    if (i == 0) {
      shared_[i] = 0;
      continue;
    }
    const std::string_view a = words_.Word(i - 1);
    const std::string_view b = words_.Word(i);
    std::size_t s = 0;
    const std::size_t limit = std::min({a.size(), b.size(), static_cast<std::size_t>(kMostShared)});
    while (s < limit && a[s] == b[s]) ++s;
    shared_[i] = static_cast<std::uint8_t>(s);
  }
}

void SuggestionSearch::Find(std::string_view query, std::vector<Candidate>& out) {
  out.clear();
  if (query.empty() || query.size() > kLongestSearched) return;
  if (shared_.size() != words_.Size()) Extend();
  const std::size_t m = query.size();
  const std::size_t longest = m + MostEditsSuggested;
  static thread_local std::array<Row, kDepths + 1> rows;
  for (std::size_t j = 0; j <= m; ++j) rows[0][j] = static_cast<std::uint8_t>(j);
  std::size_t valid = 0;       // rows[0..valid] hold the prefix of the last word walked
  std::size_t skipFrom = 0;    // while nonzero: words sharing this many bytes are passed over
  const std::size_t count = words_.Size();
  const std::uint8_t* shared = shared_.data();
  for (std::size_t w = 0; w < count; ++w) {
    const std::size_t s = shared[w];
    if (skipFrom != 0) {
      if (s >= skipFrom) continue;
      skipFrom = 0;
    }
    const std::string_view word = words_.Word(w);
    std::size_t d = std::min(s, valid);
    bool pruned = false;
    const std::size_t depth = std::min(word.size(), longest + 1);
    for (; d < depth; ++d) {
      const Row& up = rows[d];
      Row& row = rows[d + 1];
      const char c = word[d];
      row[0] = static_cast<std::uint8_t>(d + 1);
      std::uint8_t least = row[0];
      for (std::size_t j = 1; j <= m; ++j) {
        int best = std::min(up[j] + 1, row[j - 1] + 1);
        best = std::min(best, up[j - 1] + (query[j - 1] == c ? 0 : 1));
        if (d >= 1 && j >= 2 && query[j - 1] == word[d - 1] && query[j - 2] == c) {
          best = std::min(best, rows[d - 1][j - 2] + 1);
        }
        row[j] = static_cast<std::uint8_t>(best);
        least = std::min(least, row[j]);
      }
      if (least > MostEditsSuggested) {
        pruned = true;
        break;
      }
    }
    valid = d;
    if (pruned) {
      // Every word that shares the first d + 1 bytes fails here too.
      skipFrom = d + 1;
      continue;
    }
    if (word.size() > longest) continue;
    const std::uint8_t edits = rows[word.size()][m];
    if (edits >= 1 && edits <= MostEditsSuggested) out.push_back({w, edits});
  }
}

}  // namespace lexiform
