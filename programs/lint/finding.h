// What the list check reports: the kinds of finding it knows, whether each
// is a problem or a note, and a run of findings of one kind on lines that
// follow each other, which the report shows as one.
//
// A problem is something that makes the compiler or the index go wrong or
// loses a word: a line lost, a run stopped, a word written twice, an index
// row shifted or weakened. A note is something the compiler handles
// harmlessly but a reader of the list may want to know. The kind's name is
// the stable word a report and its summary use for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lexiform::lint {

// In the order a line's findings are reported.
enum class FindingKind {
  LfLineEnd,         // LF without CR: the compiler does not end the line there
  LongLine,          // more than 80 bytes: read in pieces of 80
  SkippedLine,       // 31 to 80 bytes: skipped as too long for a word
  EmptyLine,         // skipped
  Utf8Bytes,         // multi-byte UTF-8 where code page 437 is expected
  InvalidCharacter,  // a tail byte the compiler cannot store: it stops there
  NotReadBack,       // a byte the dictionary gives back as something else
  OutOfOrder,        // before the previous word in the order of words
  Duplicate,         // the same word as an earlier, not the previous, word
  SkippedDuplicate,  // the same word as the previous word: skipped
  AccentedCapital,   // a capital that lower-casing leaves as it is
  MissingLetter,     // a one-letter word a to z is missing before this line
};

inline constexpr FindingKind AllFindingKinds[] = {
    FindingKind::LfLineEnd,        FindingKind::LongLine,
    FindingKind::SkippedLine,      FindingKind::EmptyLine,
    FindingKind::Utf8Bytes,        FindingKind::InvalidCharacter,
    FindingKind::NotReadBack,
    FindingKind::OutOfOrder,       FindingKind::Duplicate,
    FindingKind::SkippedDuplicate, FindingKind::AccentedCapital,
    FindingKind::MissingLetter,
};
inline constexpr int FindingKindCount =
    sizeof(AllFindingKinds) / sizeof(AllFindingKinds[0]);

enum class FindingClass { Problem, Note };

std::string_view KindName(FindingKind kind);
FindingClass ClassOf(FindingKind kind);

// Findings of one kind on consecutive lines (a line may hold several, when
// the compiler takes a long line in pieces). The detail and the shown line
// are those of the first finding; they are left empty when the report will
// not show the run.
struct FindingRun {
  FindingKind Kind = FindingKind::EmptyLine;
  std::int64_t FirstLine = 0;  // physical line, counting from 1
  std::int64_t LastLine = 0;
  std::int64_t Count = 0;
  std::string Detail;  // what the compiler will do, in words
  std::string Shown;   // the line as printable text (see escaped_bytes.h)
};

}  // namespace lexiform::lint
