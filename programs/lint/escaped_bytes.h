// A line of the word list as escaped bytes: every byte but printable ASCII
// becomes \xNN, code page 437 letters included, so that lint's report shows
// exactly which bytes a line holds. (Prepare's report, utf8_display.h, does
// the opposite: it shows words as the letters they are, in UTF-8.)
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
