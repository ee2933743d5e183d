// Showing a line of the word list on a terminal: code page 437 bytes that
// a terminal would misread or hide become escapes, so the report shows
// exactly which bytes a line holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lexiform::lint {

// Longest part of a line a report shows; a longer line is cut there and
// "..." follows.
inline constexpr std::size_t ShownBytesMax = 100;

// Printable ASCII stays; control bytes, DEL, bytes of 0x80 and above and
// the backslash itself become \xNN (upper-case hex), so that an escape in
// the output always stands for one byte.
std::string ShowSafely(std::string_view bytes, std::size_t limit = ShownBytesMax);

// The same for one byte.
std::string ShowByte(unsigned char byte);

}  // namespace lexiform::lint
