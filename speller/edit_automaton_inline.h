// The step every letter of the suggestion walk takes: a look-up, and a
// step first met worked out once.
#pragma once

namespace lexiform {

inline EditAutomaton::State EditAutomaton::Next(State state, unsigned matches) {
  const State known = steps_[std::size_t{state} * kInputs + matches];
  return known != kUnknown ? known : Make(state, matches);
}

inline int EditAutomaton::LeastOf(State state, std::size_t cells) const {
  return least_[std::size_t{state} * kLeastStride + cells];
}

inline int EditAutomaton::Count(State state, std::size_t cell) const {
  return static_cast<int>((cells_[state] >> (CellBits * cell)) & ((1u << CellBits) - 1));
}

}  // namespace lexiform
