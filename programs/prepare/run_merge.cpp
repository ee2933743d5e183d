#include "programs/prepare/run_merge.h"

#include <algorithm>
#include <functional>

namespace lexiform::prepare {

namespace {

// Shares are ranges of the words' order keys, chosen from every so many
// words of each run: a word's key orders it before every word of a
// greater key, and equal words have equal keys.
constexpr std::size_t kSampleEvery = 256;
static_assert(kSampleEvery % RunMarkEvery == 0);

std::uint64_t KeyOf(const std::uint8_t* record) { return WordOrderKey(RecordWord(record)); }

// job(r) for each of `runs` runs, shared out among the crew's threads.
void EachRun(std::size_t runs, WorkCrew* crew, const std::function<void(std::size_t)>& job) {
  const unsigned threads =
      crew == nullptr ? 1 : static_cast<unsigned>(std::min<std::size_t>(crew->Size(), runs));
  if (threads <= 1) {
    for (std::size_t r = 0; r < runs; ++r) job(r);
    return;
  }
  crew->RunAll(threads, [&](unsigned t) {
    for (std::size_t r = t; r < runs; r += threads) job(r);
  });
}

}  // namespace

ShareBounds ShareRuns(const std::vector<WordRun>& runs, std::size_t count, WorkCrew* crew) {
  // The keys of the marked records, run after run: marked[taken[r]] on
  // are run r's.
  std::vector<std::size_t> taken(runs.size() + 1, 0);
  for (std::size_t r = 0; r < runs.size(); ++r) taken[r + 1] = taken[r] + runs[r].Marks.size();
  std::vector<std::uint64_t> marked(taken[runs.size()]);
  EachRun(runs.size(), crew, [&](std::size_t r) {
    for (std::size_t m = 0; m < runs[r].Marks.size(); ++m) {
      marked[taken[r] + m] = KeyOf(runs[r].Begin() + runs[r].Marks[m]);
    }
  });
  std::vector<std::uint64_t> sample;
  sample.reserve(marked.size() / (kSampleEvery / RunMarkEvery) + runs.size());
  for (std::size_t r = 0; r < runs.size(); ++r) {
    for (std::size_t m = taken[r]; m < taken[r + 1]; m += kSampleEvery / RunMarkEvery) {
      sample.push_back(marked[m]);
    }
  }
  std::sort(sample.begin(), sample.end());
  // The first key of each share; the first share begins at the lowest.
  std::vector<std::uint64_t> first(count, 0);
  for (std::size_t s = 1; s < count; ++s) {
    first[s] = sample.empty() ? 0 : std::max(first[s - 1], sample[sample.size() * s / count]);
  }
  ShareBounds bounds(count + 1, std::vector<PartBound>(runs.size()));
  EachRun(runs.size(), crew, [&](std::size_t r) {
    const WordRun& run = runs[r];
    const std::uint64_t* const keys = marked.data() + taken[r];
    const std::size_t marks = taken[r + 1] - taken[r];
    // The marks below the share's first key, as the shares go up: the
    // share begins past the last of them and at or before the next, so
    // that only the records between two marks are read.
    std::size_t below = 0;
    PartBound bound{0, NoRecord};
    for (std::size_t s = 0; s < count; ++s) {
      while (below < marks && keys[below] < first[s]) ++below;
      if (below > 0 && bound.At < run.Marks[below - 1]) bound = {run.Marks[below - 1], NoRecord};
      // From a record whose key is below first[s], or the run's start.
      const std::uint8_t* at = run.Begin() + bound.At;
      const std::uint8_t* before =
          bound.Before == NoRecord ? nullptr : run.Begin() + bound.Before;
      while (at < run.End() && KeyOf(at) < first[s]) {
        before = at;
        at = NextRecord(at);
      }
      bound = {static_cast<std::size_t>(at - run.Begin()),
               before == nullptr ? NoRecord : static_cast<std::size_t>(before - run.Begin())};
      bounds[s][r] = bound;
    }
    // The run's last record, read from its last mark on.
    const std::uint8_t* at = run.Begin() + bound.At;
    const std::uint8_t* last = bound.Before == NoRecord ? nullptr : run.Begin() + bound.Before;
    if (!run.Marks.empty() && run.Marks.back() > bound.At) {
      at = run.Begin() + run.Marks.back();
      last = nullptr;
    }
    for (; at < run.End(); at = NextRecord(at)) last = at;
    bounds[count][r] = {run.Bytes.size(),
                        last == nullptr ? NoRecord : static_cast<std::size_t>(last - run.Begin())};
  });
  return bounds;
}

std::size_t ShareBytes(const ShareBounds& bounds, std::size_t share) {
  std::size_t bytes = 0;
  for (std::size_t r = 0; r < bounds[share].size(); ++r) {
    bytes += bounds[share + 1][r].At - bounds[share][r].At;
  }
  return bytes;
}

RunMerge::RunMerge(const std::vector<WordRun>& runs, const ShareBounds& bounds, std::size_t share) {
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::size_t begin = bounds[share][r].At;
    const std::size_t end = bounds[share + 1][r].At;
    if (begin >= end) continue;
    const std::uint8_t* const bytes = runs[r].Begin();
    Head head{{}, bytes + begin, bytes + end, bytes + bounds[share + 1][r].Before};
    Slot slot{0, 0, false};
    Load(head, slot);
    slots_.push_back(slot);
    parts_.push_back(head);
  }
  if (parts_.empty()) {
    done_ = true;
    return;
  }
  if (Chain()) return;
  Build();
}

bool RunMerge::Chain() {
  if (parts_.size() < 2) {
    chained_ = true;
    current_ = 0;
    return true;
  }
  std::vector<std::uint32_t> order(parts_.size());
  for (std::size_t p = 0; p < order.size(); ++p) order[p] = static_cast<std::uint32_t>(p);
  std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) { return Before(a, b); });
  for (std::size_t i = 1; i < order.size(); ++i) {
    if (CompareRecords(parts_[order[i - 1]].Last, parts_[order[i]].At) >= 0) return false;
  }
  chained_ = true;
  current_ = order[0];
  chain_.assign(order.rbegin(), order.rend() - 1);
  return true;
}

void RunMerge::Build() {
  const std::size_t count = parts_.size();
  // The winner at each node, leaves first; the loser stays at the node.
  std::vector<std::uint32_t> winners(2 * count);
  for (std::size_t p = 0; p < count; ++p) winners[count + p] = static_cast<std::uint32_t>(p);
  losers_.assign(count, 0);
  for (std::size_t n = count; n-- > 1;) {
    std::uint32_t a = winners[2 * n];
    std::uint32_t b = winners[2 * n + 1];
    if (Before(b, a)) std::swap(a, b);
    winners[n] = a;
    losers_[n] = b;
  }
  current_ = winners[1];
}

void RunMerge::Load(Head& head, Slot& slot) {
  head.Word = RecordWord(head.At);
  slot.Key = WordOrderKey(head.Word);
  slot.After = WordOrderKeyAfter(head.Word);
}

bool RunMerge::Before(std::uint32_t a, std::uint32_t b) const {
  const Slot& x = slots_[a];
  const Slot& y = slots_[b];
  if (x.Key != y.Key) return x.Key < y.Key;
  if (x.After != y.After) return x.After < y.After;
  // No word's keys are all ones (a key's first byte is below 0xFF), but
  // an ended part's record is never read, whatever the keys.
  if (x.Ended || y.Ended) return !x.Ended;
  return CompareRecords(parts_[a].At, parts_[b].At) < 0;
}

void RunMerge::Next() {
  Head& head = parts_[current_];
  head.At = NextRecord(head.At);
  if (chained_) {
    // No order keys: nothing is compared.
    if (head.At != head.End) {
      head.Word = RecordWord(head.At);
    } else if (!chain_.empty()) {
      current_ = chain_.back();
      chain_.pop_back();
    } else {
      done_ = true;
    }
    return;
  }
  Slot& slot = slots_[current_];
  if (head.At == head.End) {
    // Its keys the highest, so that it loses to every part still read.
    slot = {~std::uint64_t{0}, ~std::uint64_t{0}, true};
  } else {
    Load(head, slot);
  }
  // The part's word plays the losers on its way up; the last to win is
  // the next word.
  std::uint32_t winner = current_;
  for (std::size_t n = (current_ + parts_.size()) / 2; n != 0; n /= 2) {
    if (Before(losers_[n], winner)) std::swap(losers_[n], winner);
  }
  current_ = winner;
  done_ = slots_[winner].Ended;
}

}  // namespace lexiform::prepare
