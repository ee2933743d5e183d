/*
 * Three masks, one bit per kind, steer a fixed array with one run slot per kind. Add opens or
 * extends a slot, Describe gives it words, and EndLine hands over the open runs that got no
 * finding since the last EndLine. EndLine must therefore follow every line, even one without
 * findings, or a run would reach across the gap.
 */
#include "programs/lint/finding_runs.h"

#include <algorithm>
#include <utility>

#include "programs/lint/escaped_bytes.h"

namespace lexiform::lint {

static_assert(FindingKindCount <= 32, "a kind is one bit of a mask");

bool FindingRuns::Add(FindingKind kind, std::int64_t line) {
  const KindMask bit = Bit(kind);
  FindingRun& run = runs_[static_cast<int>(kind)];
  onThisLine_ |= bit;
  if (open_ & bit) {
    run.LastLine = line;
    ++run.Count;
    return false;
  }
  open_ |= bit;
  run.Kind = kind;
  run.FirstLine = run.LastLine = line;
  run.Count = 1;
  // The slot may still hold the words of this kind's previous run.
  run.Detail.clear();
  run.Shown.clear();
  if (!sink_.WantsDetails()) return false;
  describedOnThisLine_ |= bit;
  return true;
}

void FindingRuns::Describe(FindingKind kind, std::string detail) {
  runs_[static_cast<int>(kind)].Detail = std::move(detail);
}

void FindingRuns::EndLine(std::string_view lineBytes) {
  if (describedOnThisLine_ != 0) {
    std::string shown = ShowSafely(lineBytes);
    for (FindingKind kind : AllFindingKinds) {
      if (describedOnThisLine_ & Bit(kind)) runs_[static_cast<int>(kind)].Shown = shown;
    }
  }
  // Taken before the reset below: open 0b101 with 0b001 on this line leaves 0b100 to end.
  const KindMask ending = open_ & ~onThisLine_;
  onThisLine_ = 0;
  describedOnThisLine_ = 0;
  if (ending != 0) End(ending);
}

void FindingRuns::Finish() {
  onThisLine_ = 0;
  describedOnThisLine_ = 0;
  if (open_ != 0) End(open_);
}

void FindingRuns::End(KindMask ending) {
  std::array<const FindingRun*, FindingKindCount> order{};
  int count = 0;
  for (FindingKind kind : AllFindingKinds) {
    if (ending & Bit(kind)) order[count++] = &runs_[static_cast<int>(kind)];
  }
  // Sorted in place: a stable sort would take a buffer from the heap.
  std::sort(order.begin(), order.begin() + count, [](const FindingRun* a, const FindingRun* b) {
    return a->FirstLine != b->FirstLine ? a->FirstLine < b->FirstLine : a->Kind < b->Kind;
  });
  // The sink gets a reference to the slot, which the kind's next run overwrites.
  for (int i = 0; i < count; ++i) sink_.Take(*order[i]);
  handed_ += count;
  open_ &= ~ending;
}

}  // namespace lexiform::lint
