#include "programs/prepare/run_merge.h"

#include <algorithm>

namespace lexiform::prepare {

namespace {

// Shares are ranges of the words' order keys, chosen from every so many
// words of each run: a word's key orders it before every word of a
// greater key, and equal words have equal keys.
constexpr std::size_t kSampleEvery = 256;

std::uint64_t KeyAt(const WordRun& run, std::size_t i) { return WordOrderKey(run.WordAt(i)); }

}  // namespace

ShareBounds ShareRuns(const std::vector<WordRun>& runs, std::size_t count) {
  // The keys sampled, run after run: sampled[taken[r]] on are run r's.
  std::vector<std::uint64_t> sampled;
  std::vector<std::size_t> taken(runs.size() + 1, 0);
  for (std::size_t r = 0; r < runs.size(); ++r) {
    taken[r] = sampled.size();
    for (std::size_t i = 0; i < runs[r].Words.size(); i += kSampleEvery) {
      sampled.push_back(KeyAt(runs[r], i));
    }
  }
  taken[runs.size()] = sampled.size();
  std::vector<std::uint64_t> sample = sampled;
  std::sort(sample.begin(), sample.end());
  // The first key of each share; the first share begins at the lowest.
  std::vector<std::uint64_t> first(count, 0);
  for (std::size_t s = 1; s < count; ++s) {
    first[s] = sample.empty() ? 0 : std::max(first[s - 1], sample[sample.size() * s / count]);
  }
  ShareBounds bounds(count + 1, std::vector<std::uint32_t>(runs.size()));
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const WordRun& run = runs[r];
    const std::uint64_t* const keys = sampled.data() + taken[r];
    const std::size_t samples = taken[r + 1] - taken[r];
    // The samples below the share's first key, as the shares go up: the
    // share begins past the last of them and at or before the next, so
    // that only the words between two samples are searched.
    std::size_t below = 0;
    for (std::size_t s = 0; s < count; ++s) {
      while (below < samples && keys[below] < first[s]) ++below;
      std::size_t low = below == 0 ? 0 : (below - 1) * kSampleEvery + 1;
      if (s > 0) low = std::max<std::size_t>(low, bounds[s - 1][r]);
      std::size_t high = below < samples ? below * kSampleEvery : run.Words.size();
      while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (KeyAt(run, mid) < first[s]) {
          low = mid + 1;
        } else {
          high = mid;
        }
      }
      bounds[s][r] = static_cast<std::uint32_t>(low);
    }
    bounds[count][r] = static_cast<std::uint32_t>(run.Words.size());
  }
  return bounds;
}

RunMerge::RunMerge(const std::vector<WordRun>& runs, const ShareBounds& bounds, std::size_t share) {
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::size_t begin = bounds[share][r];
    const std::size_t end = bounds[share + 1][r];
    if (begin >= end) continue;
    Head head{0, 0, {}, &runs[r].Words[begin], runs[r].Words.data() + end, runs[r].Bytes.data()};
    Load(head);
    heap_.push_back(head);
  }
  if (Chain()) return;
  for (std::size_t i = heap_.size() / 2; i-- > 0;) SiftDown(i);
}

bool RunMerge::Chain() {
  if (heap_.size() < 2) {
    chained_ = true;
    return true;
  }
  std::vector<Head> parts = heap_;
  std::sort(parts.begin(), parts.end(), Before);
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const Head& before = parts[i - 1];
    if (CompareEntries(before.Bytes, *(before.End - 1), parts[i].Bytes, *parts[i].At) >= 0) {
      return false;
    }
  }
  chained_ = true;
  heap_.assign(1, parts[0]);
  chain_.assign(parts.rbegin(), parts.rend() - 1);
  return true;
}

void RunMerge::Load(Head& head) {
  head.Word = WordOf(head.Bytes, *head.At);
  head.Key = WordOrderKey(head.Word);
  head.After = WordOrderKeyAfter(head.Word);
}

bool RunMerge::Before(const Head& a, const Head& b) {
  if (a.Key != b.Key) return a.Key < b.Key;
  if (a.After != b.After) return a.After < b.After;
  return CompareEntries(a.Bytes, *a.At, b.Bytes, *b.At) < 0;
}

void RunMerge::SiftDown(std::size_t at) {
  const Head moving = heap_[at];
  for (;;) {
    std::size_t child = 2 * at + 1;
    if (child >= heap_.size()) break;
    if (child + 1 < heap_.size() && Before(heap_[child + 1], heap_[child])) ++child;
    if (!Before(heap_[child], moving)) break;
    heap_[at] = heap_[child];
    at = child;
  }
  heap_[at] = moving;
}

void RunMerge::Next() {
  Head& top = heap_[0];
  if (chained_) {
    // No order keys: nothing is compared.
    if (++top.At != top.End) {
      top.Word = WordOf(top.Bytes, *top.At);
    } else if (!chain_.empty()) {
      top = chain_.back();
      chain_.pop_back();
    } else {
      heap_.clear();
    }
    return;
  }
  if (++top.At == top.End) {
    top = heap_.back();
    heap_.pop_back();
    if (heap_.empty()) return;
  } else {
    Load(top);
  }
  SiftDown(0);
}

}  // namespace lexiform::prepare
