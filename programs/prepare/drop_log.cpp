/*
 * Counts dropped words by reason but holds the text of only a few for each, those of the lowest
 * lines, unless all are wanted. Words of all reasons share one vector, and each reason's highest
 * kept line decides whether a newcomer displaces one. Words of a merged log pass through the same
 * selection.
 */
#include "programs/prepare/drop_log.h"

#include <algorithm>
#include <utility>

namespace lexiform::prepare {

void DropLog::Add(DroppedWord word) {
  Count(word.Reason);
  Keep(std::move(word));
}

void DropLog::Keep(DroppedWord word) {
  const int r = static_cast<int>(word.Reason);
  if (keepAll_ || kept_[r] < FirstFew) {
    ++kept_[r];
    highestKept_[r] = std::max(highestKept_[r], word.Line);
    words_.push_back(std::move(word));
    return;
  }
  if (word.Line >= highestKept_[r]) return;
  // The kept word of the highest line gives way.
  auto highest = words_.end();
  std::uint32_t next = 0;
  for (auto it = words_.begin(); it != words_.end(); ++it) {
    if (it->Reason != word.Reason) continue;
    if (highest == words_.end() || it->Line > highest->Line) highest = it;
  }
  *highest = std::move(word);
  for (const DroppedWord& kept : words_) {
    if (kept.Reason == highest->Reason) next = std::max(next, kept.Line);
  }
  highestKept_[r] = next;
}

std::int64_t DropLog::LostCount() const {
  std::int64_t lost = 0;
  for (int i = 0; i < DropReasonCount; ++i) {
    if (IsLoss(static_cast<DropReason>(i))) lost += counts_[i];
  }
  return lost;
}

void DropLog::Merge(const DropLog& other, std::uint32_t lineOffset) {
  // These counts already include the other log's words, so the words go through Keep below; Add
  // would count them twice.
  for (int i = 0; i < DropReasonCount; ++i) counts_[i] += other.counts_[i];
  lacking_.Merge(other.lacking_);
  lowered_.Merge(other.lowered_);
  for (DroppedWord word : other.words_) {
    word.Line += lineOffset;
    Keep(std::move(word));
  }
}

std::vector<DroppedWord> DropLog::InLineOrder() const {
  // Keep replaces words in place, so words_ need not be in line order.
  std::vector<DroppedWord> out = words_;
  std::stable_sort(out.begin(), out.end(),
                   [](const DroppedWord& a, const DroppedWord& b) { return a.Line < b.Line; });
  return out;
}

}  // namespace lexiform::prepare
