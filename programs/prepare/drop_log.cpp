#include "programs/prepare/drop_log.h"

#include <algorithm>
#include <utility>

namespace lexiform::prepare {

void DropLog::Add(DroppedWord word) {
  Count(word.Reason);
  words_.push_back(std::move(word));
}

std::vector<DroppedWord> DropLog::InLineOrder() const {
  std::vector<DroppedWord> out = words_;
  std::stable_sort(out.begin(), out.end(),
                   [](const DroppedWord& a, const DroppedWord& b) { return a.Line < b.Line; });
  return out;
}

}  // namespace lexiform::prepare
