#include "speller/edit_automaton.h"

#include <algorithm>
#include <new>

namespace lexiform {

namespace {

constexpr int kCellBits = EditAutomaton::CellBits;
constexpr std::uint32_t kCellMask = (1u << kCellBits) - 1;
static_assert(EditAutomaton::Over <= static_cast<int>(kCellMask));
constexpr int kRowBits = EditAutomaton::BandCells * kCellBits;
constexpr std::uint32_t kRowMask = (1u << kRowBits) - 1;
constexpr std::uint32_t kKeptMask = (1u << EditAutomaton::BandCells) - 1;

int CellOf(std::uint32_t row, int i) {
  if (i < 0 || i >= EditAutomaton::BandCells) return EditAutomaton::Over;
  return static_cast<int>((row >> (kCellBits * i)) & kCellMask);
}

}  // namespace

EditAutomaton::EditAutomaton() {
  // Row 0 over columns -2 to 2: nothing, nothing, 0, 1, 2; row -1 is all
  // over, and no letter was read before.
  std::uint32_t row = 0;
  const int start[BandCells] = {Over, Over, 0, 1, 2};
  for (int i = 0; i < BandCells; ++i) row |= static_cast<std::uint32_t>(start[i]) << (kCellBits * i);
  std::uint32_t before = 0;
  for (int i = 0; i < BandCells; ++i) before |= static_cast<std::uint32_t>(Over) << (kCellBits * i);
  Intern(row | (before << kRowBits));
}

EditAutomaton::State EditAutomaton::Intern(std::uint32_t key) {
  const auto found = byKey_.find(key);
  if (found != byKey_.end()) return found->second;
  if (keys_.size() >= kUnknown) throw std::bad_alloc();  // cannot be: the keys are fewer
  const auto state = static_cast<State>(keys_.size());
  keys_.push_back(key);
  const std::uint32_t row = key & kRowMask;
  cells_.push_back(static_cast<std::uint16_t>(row));
  int least = Over;
  for (std::size_t cells = 0; cells < kLeastStride; ++cells) {
    if (cells > 0 && cells <= BandCells) least = std::min(least, CellOf(row, static_cast<int>(cells) - 1));
    least_.push_back(static_cast<std::uint8_t>(least));
  }
  steps_.resize(steps_.size() + kInputs, kUnknown);
  byKey_.emplace(key, state);
  return state;
}

EditAutomaton::State EditAutomaton::Make(State state, unsigned matches) {
  // Row r + 1 over columns r - 1 to r + 3 from row r (columns r - 2 to
  // r + 2, `up`) and row r - 1 (columns r - 3 to r + 1, `upper`). Bit i
  // of `matches` says whether q[r - 3 + i] is the letter read; bit i of
  // the kept matches whether q[r - 2 + i] was the letter before.
  const std::uint32_t key = keys_[state];
  const std::uint32_t up = key & kRowMask;
  const std::uint32_t upper = (key >> kRowBits) & kRowMask;
  const std::uint32_t before = key >> (2 * kRowBits);
  const auto matchAt = [matches](int i) { return i >= 0 && ((matches >> i) & 1) != 0; };
  std::uint32_t row = 0;
  int left = Over;
  for (int i = 0; i < BandCells; ++i) {
    // Cell i is column j = r - 1 + i: above it is up's cell i + 1, above
    // and left up's cell i, two up and two left upper's cell i.
    int best = std::min(CellOf(up, i + 1) + 1, left + 1);
    best = std::min(best, CellOf(up, i) + (matchAt(i + 1) ? 0 : 1));
    if (((before >> i) & 1) != 0 && matchAt(i)) best = std::min(best, CellOf(upper, i) + 1);
    best = std::min(best, static_cast<int>(Over));
    row |= static_cast<std::uint32_t>(best) << (kCellBits * i);
    left = best;
  }
  // Kept for the next step: whether q[r - 1 + i] is this letter, and the
  // cells of this row that a swap there may read: the others are kept as
  // Over, so that states that differ only in cells no step reads are one.
  const std::uint32_t kept = (matches >> 2) & kKeptMask;
  std::uint32_t read = up;
  for (int i = 0; i < BandCells; ++i) {
    if (((kept >> i) & 1) == 0) read |= kCellMask << (kCellBits * i);
  }
  const State next = Intern(row | (read << kRowBits) | (kept << (2 * kRowBits)));
  steps_[std::size_t{state} * kInputs + matches] = next;
  return next;
}

}  // namespace lexiform
