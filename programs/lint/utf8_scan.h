// Telling UTF-8 apart from code page 437. A list saved as UTF-8 holds its
// accented letters as well-formed multi-byte sequences; in code page 437
// such pairs are box-drawing and symbol bytes that words do not hold, so a
// well-formed sequence is taken as a sign of the wrong encoding.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace lexiform::lint {

struct Utf8Sequence {
  std::size_t Offset;  // of the lead byte within the line
  std::size_t Length;  // 2 to 4 bytes
};

// The first well-formed UTF-8 sequence of two or more bytes (no overlong
// forms, no surrogates, nothing above U+10FFFF), if the bytes hold one.
std::optional<Utf8Sequence> FindUtf8Sequence(std::string_view bytes);

}  // namespace lexiform::lint
