// What the list check reports: the kinds of problem it knows, and one
// finding, tied to the physical line of the word list where it shows.
//
// Every kind is something the compiler would do differently from what the
// list seems to say: a line lost, a run stopped, a word written twice, an
// index row shifted or weakened. The kind's name is the stable word a
// report and its summary use for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lexiform::lint {

enum class FindingKind {
  LfLineEnd,         // LF without CR: the compiler does not end the line there
  LongLine,          // more than 80 bytes: read in pieces of 80
  SkippedLine,       // 31 to 80 bytes: skipped as too long for a word
  EmptyLine,         // skipped
  InvalidCharacter,  // a tail byte the compiler cannot store: it stops there
  Utf8Bytes,         // multi-byte UTF-8 where code page 437 is expected
  OutOfOrder,        // before the previous word after lower-casing and folding
  Duplicate,         // the same word as an earlier line
  MissingLetter,     // a one-letter word a to z is missing before this line
};

inline constexpr FindingKind AllFindingKinds[] = {
    FindingKind::LfLineEnd,        FindingKind::LongLine,
    FindingKind::SkippedLine,      FindingKind::EmptyLine,
    FindingKind::InvalidCharacter, FindingKind::Utf8Bytes,
    FindingKind::OutOfOrder,       FindingKind::Duplicate,
    FindingKind::MissingLetter,
};
inline constexpr int FindingKindCount =
    sizeof(AllFindingKinds) / sizeof(AllFindingKinds[0]);

std::string_view KindName(FindingKind kind);

struct Finding {
  FindingKind Kind;
  std::int64_t Line;   // physical line, counting from 1
  std::string Detail;  // what the compiler will do, in words
  std::string Shown;   // the line as printable text (see shown_text.h)
};

}  // namespace lexiform::lint
