#include "speller/suggestion_search.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>

namespace lexiform {

namespace {

// Words longer than this are neither searched for nor offered.
constexpr std::size_t kLongestSearched = 60;
constexpr std::size_t kDepths = kLongestSearched + MostEditsSuggested + 1;

constexpr std::size_t kByteValues = 256;
constexpr unsigned kStepMask = (1u << EditAutomaton::MatchBits) - 1;
static_assert(EditAutomaton::Over == MostEditsSuggested + 1, "the automaton's band is for two edits");
// The matches of a step are shifted by the row, at most kDepths - 1.
static_assert(kLongestSearched + EditAutomaton::MatchLow <= 64 && kDepths <= 64);

// A record of the walk: shared bytes, length, the ends, the text after
// the shared bytes. An end is how far on the next record without the
// prefix starts, or kFar: then the walk passes over the words with the
// prefix one at a time.
constexpr std::size_t kSharedAt = 0;
constexpr std::size_t kLengthAt = 1;
constexpr std::size_t kEndsAt = 2;
constexpr std::size_t kEndBytes = 3;
constexpr std::uint32_t kFar = 0xFFFFFF;

std::size_t EndsOf(std::size_t shared, std::size_t length) {
  const std::size_t deepest = std::min(length, kDepths);
  return deepest > shared ? deepest - shared : 0;
}

std::uint32_t LoadEnd(const std::uint8_t* at) {
  return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16;
}

void StoreEnd(std::uint8_t* at, std::uint32_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
  at[2] = static_cast<std::uint8_t>(v >> 16);
}

}  // namespace

void SuggestionSearch::Extend() {
  // Built aside and taken over only whole: a lack of memory on the way
  // leaves the records as they were.
  const std::size_t count = words_.Size();
  std::vector<std::uint8_t> shared(count);
  std::vector<std::uint32_t> starts(count + 1);
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view b = words_.Word(i);
    std::size_t s = 0;
    if (i > 0) {
      const std::string_view a = words_.Word(i - 1);
      const std::size_t limit = std::min(a.size(), b.size());
      while (s < limit && a[s] == b[s]) ++s;
    }
    shared[i] = static_cast<std::uint8_t>(s);
    starts[i] = static_cast<std::uint32_t>(std::min<std::size_t>(bytes, UINT32_MAX));
    bytes += kEndsAt + kEndBytes * EndsOf(s, b.size()) + b.size() - s;
  }
  // Offsets are 32 bits: records beyond them are as much as memory lacks.
  if (bytes > UINT32_MAX) throw std::bad_alloc();
  starts[count] = static_cast<std::uint32_t>(bytes);
  std::vector<std::uint8_t> walk(bytes);
  // For every prefix length t the record of the first word after w that
  // shares fewer than t bytes with the word before it, kept as w walks back:
  // for every t above `floor` it is `above`, for the others in the array.
  // A word sets it for every t above the bytes it shares, so only the
  // lengths between those and the floor are ever written.
  std::array<std::uint32_t, kDepths + 1> nextWithout;
  std::size_t floor = 0;
  std::uint32_t above = starts[count];
  const auto nextWithoutAt = [&](std::size_t t) { return t > floor ? above : nextWithout[t]; };
  for (std::size_t w = count; w-- > 0;) {
    if (w + 1 < count) {
      const std::size_t from = shared[w + 1];
      for (std::size_t t = floor + 1; t <= from; ++t) nextWithout[t] = above;
      floor = from;
      above = starts[w + 1];
    }
    const std::string_view word = words_.Word(w);
    std::uint8_t* record = walk.data() + starts[w];
    record[kSharedAt] = shared[w];
    record[kLengthAt] = static_cast<std::uint8_t>(word.size());
    const std::size_t ends = EndsOf(shared[w], word.size());
    for (std::size_t e = 0; e < ends; ++e) {
      const std::uint32_t far = nextWithoutAt(std::size_t{shared[w]} + 1 + e) - starts[w];
      StoreEnd(record + kEndsAt + kEndBytes * e, std::min(far, kFar));
    }
    std::memcpy(record + kEndsAt + kEndBytes * ends, word.data() + shared[w], word.size() - shared[w]);
  }
  walk_.swap(walk);
  starts_.swap(starts);
  walked_ = count;
}

void SuggestionSearch::Find(std::string_view query, std::vector<Candidate>& out) {
  out.clear();
  if (query.empty() || query.size() > kLongestSearched) return;
  if (walked_ != words_.Size()) Extend();
  const std::size_t m = query.size();
  const std::size_t longest = m + MostEditsSuggested;
  // Per byte, bit i + MatchLow for each q[i] that is it: shifted by the
  // row, the matches a step of the automaton takes.
  std::array<std::uint64_t, kByteValues> matches{};
  for (std::size_t i = 0; i < m; ++i) {
    matches[static_cast<unsigned char>(query[i])] |= std::uint64_t{1} << (i + EditAutomaton::MatchLow);
  }
  // Per row r, the cells of its band (columns r - 2 on) that are columns
  // of the query: the least of a row is of those alone.
  std::array<std::uint8_t, kDepths + 1> inQuery;
  for (std::size_t r = 0; r <= kDepths; ++r) {
    const std::size_t cells = m + 3 > r ? m + 3 - r : 0;
    inQuery[r] = static_cast<std::uint8_t>(std::min<std::size_t>(cells, EditAutomaton::BandCells));
  }
  std::array<EditAutomaton::State, kDepths + 1> states;
  states[0] = automaton_.Start();
  std::size_t valid = 0;       // states[0..valid] hold the prefix of the last word walked
  std::size_t skipFrom = 0;    // while nonzero: words sharing this many bytes are passed over
  const std::uint8_t* walk = walk_.data();
  const std::size_t end = walk_.size();
  for (std::size_t at = 0; at < end;) {
    const std::uint8_t* record = walk + at;
    const std::size_t s = record[kSharedAt];
    const std::size_t length = record[kLengthAt];
    const std::size_t ends = EndsOf(s, length);
    // The word's bytes after the s it shares with the one before.
    const auto* tail = record + kEndsAt + kEndBytes * ends;
    const std::size_t next = at + kEndsAt + kEndBytes * ends + length - s;
    if (skipFrom != 0) {
      if (s >= skipFrom) {
        at = next;
        continue;
      }
      skipFrom = 0;
    }
    // The walk goes on from the bytes shared, or from where the word
    // before stopped: a word before that was given up early is passed
    // over with every word that shares the prefix it failed on, so a
    // word walked shares no more than that (d >= s below); one that
    // stopped at the longest depth looked at leaves nothing to walk.
    std::size_t d = std::min(s, valid);
    bool pruned = false;
    const std::size_t depth = std::min(length, longest + 1);
    for (; d < depth; ++d) {
      const auto step = static_cast<unsigned>(matches[tail[d - s]] >> d) & kStepMask;
      const EditAutomaton::State state = automaton_.Next(states[d], step);
      states[d + 1] = state;
      if (automaton_.LeastOf(state, inQuery[d + 1]) > MostEditsSuggested) {
        pruned = true;
        break;
      }
    }
    valid = d;
    if (pruned) {
      // Every word that shares the first d + 1 bytes fails here too. The
      // walk starts no lower than the bytes shared, so the prefix is one
      // this word is the first to have; the other way is a safeguard.
      const std::uint32_t far = d >= s && d - s < ends ? LoadEnd(record + kEndsAt + kEndBytes * (d - s)) : kFar;
      if (far != kFar) {
        at += far;
      } else {
        skipFrom = d + 1;
        at = next;
      }
      continue;
    }
    const std::size_t here = at;
    at = next;
    if (length > longest || length + MostEditsSuggested < m) continue;
    // Column m of row `length` is cell m - length + 2 of its band.
    const int edits = automaton_.Count(states[length], m + MostEditsSuggested - length);
    if (edits >= 1 && edits <= MostEditsSuggested) {
      // The word whose record starts here: the few words found are worth
      // a search of the starts, the many walked not a copy of their index.
      const auto found = std::upper_bound(starts_.begin(), starts_.end(), here) - 1;
      out.push_back({static_cast<std::size_t>(found - starts_.begin()), edits});
    }
  }
}

}  // namespace lexiform
