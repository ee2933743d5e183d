// The white space around a word on a line of a list as users keep it:
// space, tab, vertical tab and form feed. A word never begins or ends
// with it; every program that takes words from lines trims it.
#pragma once

#include <cstdint>
#include <string_view>

namespace lexiform {

inline bool IsWordBlank(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// `line` without the white space at either end.
inline std::string_view TrimWordBlanks(std::string_view line) {
  std::size_t begin = 0;
  std::size_t end = line.size();
  while (begin < end && IsWordBlank(static_cast<std::uint8_t>(line[begin]))) ++begin;
  while (end > begin && IsWordBlank(static_cast<std::uint8_t>(line[end - 1]))) --end;
  return line.substr(begin, end - begin);
}

}  // namespace lexiform
