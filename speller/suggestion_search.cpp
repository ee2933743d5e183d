#include "speller/suggestion_search.h"

#include <algorithm>
#include <array>

namespace lexiform {

namespace {

// Words longer than this are neither searched for nor offered.
constexpr std::size_t kLongestSearched = 60;
constexpr std::size_t kDepths = kLongestSearched + MostEditsSuggested + 1;
constexpr std::uint8_t kMostShared = 255;

using Row = std::array<std::uint8_t, kLongestSearched + 2>;
// Any count above the most suggested.
constexpr std::uint8_t kOver = MostEditsSuggested + 1;

}  // namespace

void SuggestionSearch::Extend() {
  // Built aside and taken over only whole: a lack of memory on the way
  // leaves the tables as they were, never the shared counts grown with
  // prefix ends that do not reach them.
  const std::size_t count = words_.Size();
  std::vector<std::uint8_t> shared = shared_;
  std::size_t i = shared.size();
  shared.resize(count);
  for (; i < count; ++i) {
    if (i == 0) {
      shared[i] = 0;
      continue;
    }
    const std::string_view a = words_.Word(i - 1);
    const std::string_view b = words_.Word(i);
    std::size_t s = 0;
    const std::size_t limit = std::min({a.size(), b.size(), static_cast<std::size_t>(kMostShared)});
    while (s < limit && a[s] == b[s]) ++s;
    shared[i] = static_cast<std::uint8_t>(s);
  }
  // For every prefix length t the first word after w that shares fewer
  // than t bytes with the word before it, kept as w walks back.
  std::array<std::uint32_t, kDepths + 1> nextWithout;
  nextWithout.fill(static_cast<std::uint32_t>(count));
  std::vector<std::uint32_t> firstPrefix(count);
  std::size_t prefixes = 0;
  for (std::size_t w = 0; w < count; ++w) {
    firstPrefix[w] = static_cast<std::uint32_t>(prefixes);
    const std::size_t deepest = std::min(words_.Word(w).size(), kDepths);
    if (deepest > shared[w]) prefixes += deepest - shared[w];
  }
  std::vector<std::uint32_t> prefixEnds(prefixes);
  for (std::size_t w = count; w-- > 0;) {
    if (w + 1 < count) {
      for (std::size_t t = std::size_t{shared[w + 1]} + 1; t <= kDepths; ++t) {
        nextWithout[t] = static_cast<std::uint32_t>(w + 1);
      }
    }
    const std::size_t deepest = std::min(words_.Word(w).size(), kDepths);
    for (std::size_t t = std::size_t{shared[w]} + 1; t <= deepest; ++t) {
      prefixEnds[firstPrefix[w] + t - shared[w] - 1] = nextWithout[t];
    }
  }
  shared_.swap(shared);
  firstPrefix_.swap(firstPrefix);
  prefixEnds_.swap(prefixEnds);
}

void SuggestionSearch::Find(std::string_view query, std::vector<Candidate>& out) {
  out.clear();
  if (query.empty() || query.size() > kLongestSearched) return;
  if (shared_.size() != words_.Size()) Extend();
  const std::size_t m = query.size();
  const std::size_t longest = m + MostEditsSuggested;
  static thread_local std::array<Row, kDepths + 1> rowsOfThread;
  std::array<Row, kDepths + 1>& rows = rowsOfThread;
  char q[kLongestSearched];
  std::copy(query.begin(), query.end(), q);
  for (std::size_t j = 0; j <= m + 1; ++j) rows[0][j] = static_cast<std::uint8_t>(std::min<std::size_t>(j, kOver));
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
      // Only the cells within MostEditsSuggested of the diagonal can hold
      // MostEditsSuggested or less; the others count as kOver.
      const Row& up = rows[d];
      Row& row = rows[d + 1];
      const char c = word[d];
      const std::size_t lo = d + 1 > MostEditsSuggested ? d + 1 - MostEditsSuggested : 1;
      const std::size_t hi = std::min(m, d + 1 + MostEditsSuggested);
      row[0] = static_cast<std::uint8_t>(std::min<std::size_t>(d + 1, kOver));
      if (lo > 1) row[lo - 1] = kOver;
      std::uint8_t least = row[0];
      // Without branches: which cells match is not foreseeable.
      const Row& upper = rows[d >= 1 ? d - 1 : 0];
      const char before = d >= 1 ? word[d - 1] : '\0';
      for (std::size_t j = lo; j <= hi; ++j) {
        int best = std::min(up[j] + 1, row[j - 1] + 1);
        best = std::min(best, up[j - 1] + static_cast<int>(q[j - 1] != c));
        const bool swapped = d >= 1 && j >= 2 && q[j - 1] == before && q[j - 2] == c;
        const int swap = swapped ? upper[j >= 2 ? j - 2 : 0] + 1 : kOver;
        best = std::min(best, swap);
        row[j] = static_cast<std::uint8_t>(std::min(best, static_cast<int>(kOver)));
        least = std::min(least, row[j]);
      }
      if (hi < m) row[hi + 1] = kOver;
      if (least > MostEditsSuggested) {
        pruned = true;
        break;
      }
    }
    valid = d;
    if (pruned) {
      // Every word that shares the first d + 1 bytes fails here too.
      // The walk starts no lower than the bytes shared, so the prefix is
      // one this word is the first to have; the other way is a safeguard.
      if (d >= s && d < kDepths) {
        w = prefixEnds_[firstPrefix_[w] + d - s] - 1;
      } else {
        skipFrom = d + 1;
      }
      continue;
    }
    if (word.size() > longest || word.size() + MostEditsSuggested < m) continue;
    const std::uint8_t edits = rows[word.size()][m];
    if (edits >= 1 && edits <= MostEditsSuggested) out.push_back({w, edits});
  }
}

}  // namespace lexiform
