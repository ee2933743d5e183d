/*
 * Holds duplicates until the first line of their word is known. Add notes repeats within a piece,
 * Take joins the pieces in line order, and Settle follows the links from duplicate to kept word,
 * and on to any earlier equal, before filling the final log. HasRepeats needs the kept lines
 * sorted, which Take sees to and Add does not.
 */
#include "programs/prepare/early_repeats.h"

#include <algorithm>

#include "programs/prepare/utf8_display.h"
#include "programs/prepare/word_run.h"

namespace lexiform::prepare {

namespace {

bool ByLine(const LineLink& a, const LineLink& b) { return a.Line < b.Line; }

}  // namespace

void EarlyRepeats::Add(WordBytes word, std::uint32_t line, std::uint32_t keptLine) {
  if (!log_.Wanted(DropReason::Duplicate, line)) {
    log_.Count(DropReason::Duplicate);
    return;
  }
  log_.Add({line, DropReason::Duplicate, ShowCp437(word.data(), word.size()), ""});
  keptLine_.push_back({line, keptLine});
  kept_.push_back(keptLine);
}

void EarlyRepeats::Take(EarlyRepeats& piece) {
  log_.Merge(piece.log_, 0);
  keptLine_.insert(keptLine_.end(), piece.keptLine_.begin(), piece.keptLine_.end());
  // The piece's lines follow those held, so sorting the piece alone leaves the joined list fit for
  // binary search.
  std::sort(piece.kept_.begin(), piece.kept_.end());
  piece.kept_.erase(std::unique(piece.kept_.begin(), piece.kept_.end()), piece.kept_.end());
  kept_.insert(kept_.end(), piece.kept_.begin(), piece.kept_.end());
  piece = EarlyRepeats(log_.KeepsAll());
}

bool EarlyRepeats::HasRepeats(std::uint32_t line) const {
  return std::binary_search(kept_.begin(), kept_.end(), line);
}

void EarlyRepeats::Settle(std::vector<LineLink> moved, DropLog& log) {
  std::sort(moved.begin(), moved.end(), ByLine);
  std::sort(keptLine_.begin(), keptLine_.end(), ByLine);
  auto linked = [](const std::vector<LineLink>& links, std::uint32_t line, std::uint32_t& to) {
    const auto at = std::lower_bound(links.begin(), links.end(), LineLink{line, 0}, ByLine);
    if (at == links.end() || at->Line != line) return false;
    to = at->To;
    return true;
  };
  const std::vector<DroppedWord> shown = log_.InLineOrder();
  for (const DroppedWord& word : shown) {
    std::uint32_t first = 0;
    linked(keptLine_, word.Line, first);
    // A kept word moves once at most: the merge that finds it a duplicate
    // holds every line before it.
    std::uint32_t earlier = 0;
    if (linked(moved, first, earlier)) first = earlier;
    log.Add({word.Line, DropReason::Duplicate, word.Shown, DuplicateDetail(first)});
  }
  // Of 10 duplicates with 3 shown, Add has counted the 3 above and the other 7 are counted here.
  for (std::int64_t i = static_cast<std::int64_t>(shown.size());
       i < log_.CountOf(DropReason::Duplicate); ++i) {
    log.Count(DropReason::Duplicate);
  }
}

}  // namespace lexiform::prepare
