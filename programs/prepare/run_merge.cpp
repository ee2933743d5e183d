#include "programs/prepare/run_merge.h"

#include <algorithm>

namespace lexiform::prepare {

namespace {

// Shares are ranges of the top 16 bits of the words' keys, chosen from
// every so many words of each run.
constexpr int kRangeShift = 48;
constexpr std::size_t kRanges = std::size_t{1} << (64 - kRangeShift);
constexpr std::size_t kSampleEvery = 32;
// The first two bytes of a word give the top of its key.
constexpr std::size_t kRangeBytes = 2;

std::size_t RangeOf(WordBytes word) {
  return WordOrderKey(word.first(std::min(word.size(), kRangeBytes))) >> kRangeShift;
}

}  // namespace

ShareBounds ShareRuns(const std::vector<WordRun>& runs, std::size_t count) {
  std::vector<std::size_t> sample;
  for (const WordRun& run : runs) {
    for (std::size_t i = 0; i < run.Words.size(); i += kSampleEvery) {
      sample.push_back(RangeOf(run.WordAt(i)));
    }
  }
  std::sort(sample.begin(), sample.end());
  // The first range of each share.
  std::vector<std::size_t> first(count, kRanges);
  first[0] = 0;
  for (std::size_t s = 1; s < count; ++s) {
    const std::size_t at = sample.size() * s / count;
    first[s] = at < sample.size() ? std::max(first[s - 1], sample[at]) : kRanges;
  }
  ShareBounds bounds(count + 1, std::vector<std::size_t>(runs.size()));
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const WordRun& run = runs[r];
    for (std::size_t s = 0; s < count; ++s) {
      const auto at = std::partition_point(
          run.Words.begin(), run.Words.end(),
          [&](const WordEntry& e) { return RangeOf(WordOf(run.Bytes.data(), e)) < first[s]; });
      bounds[s][r] = static_cast<std::size_t>(at - run.Words.begin());
    }
    bounds[count][r] = run.Words.size();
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
  for (std::size_t i = heap_.size() / 2; i-- > 0;) SiftDown(i);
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
