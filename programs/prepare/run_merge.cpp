#include "programs/prepare/run_merge.h"

#include <algorithm>

namespace lexiform::prepare {

namespace {

// Words are shared out by the top 16 bits of their keys.
constexpr int kRangeShift = 48;
constexpr std::size_t kRanges = std::size_t{1} << (64 - kRangeShift);

std::size_t RangeOf(const WordEntry& entry) { return entry.Key >> kRangeShift; }

}  // namespace

ShareBounds ShareRuns(const std::vector<WordRun>& runs, std::size_t count) {
  std::vector<std::size_t> inRange(kRanges, 0);
  std::size_t total = 0;
  for (const WordRun& run : runs) {
    for (const WordEntry& entry : run.Words) ++inRange[RangeOf(entry)];
    total += run.Words.size();
  }
  // The first range of each share.
  std::vector<std::size_t> first = {0};
  std::size_t sum = 0;
  for (std::size_t r = 0; r < kRanges; ++r) {
    if (first.size() < count && sum * count >= total * first.size() && r > first.back()) {
      first.push_back(r);
    }
    sum += inRange[r];
  }
  while (first.size() < count) first.push_back(kRanges);
  ShareBounds bounds(count + 1, std::vector<std::size_t>(runs.size()));
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::vector<WordEntry>& words = runs[r].Words;
    for (std::size_t s = 0; s < count; ++s) {
      const auto at = std::partition_point(words.begin(), words.end(), [&](const WordEntry& e) {
        return RangeOf(e) < first[s];
      });
      bounds[s][r] = static_cast<std::size_t>(at - words.begin());
    }
    bounds[count][r] = words.size();
  }
  return bounds;
}

RunMerge::RunMerge(const std::vector<WordRun>& runs, const ShareBounds& bounds, std::size_t share)
    : runs_(runs) {
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::size_t begin = bounds[share][r];
    const std::size_t end = bounds[share + 1][r];
    if (begin < end) heap_.push_back({&runs[r].Words[begin], runs[r].Words.data() + end, r});
  }
  for (std::size_t i = heap_.size() / 2; i-- > 0;) SiftDown(i);
}

bool RunMerge::Before(const Head& a, const Head& b) const {
  if (a.At->Key != b.At->Key) return a.At->Key < b.At->Key;
  return CompareEntries(runs_[a.Run].Bytes.data(), *a.At, runs_[b.Run].Bytes.data(), *b.At) < 0;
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
  if (++heap_[0].At == heap_[0].End) {
    heap_[0] = heap_.back();
    heap_.pop_back();
    if (heap_.empty()) return;
  }
  SiftDown(0);
}

}  // namespace lexiform::prepare
