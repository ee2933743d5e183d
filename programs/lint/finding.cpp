/*
 * Maps each kind of finding to its fixed report name and to its class, problem or note; both are
 * pure lookups that keep no state.
 */
#include "programs/lint/finding.h"

namespace lexiform::lint {

std::string_view KindName(FindingKind kind) {
  switch (kind) {
    case FindingKind::LfLineEnd: return "lf-line-end";
    case FindingKind::LongLine: return "long-line";
    case FindingKind::SkippedLine: return "skipped-line";
    case FindingKind::EmptyLine: return "empty-line";
    case FindingKind::Utf8Bytes: return "utf-8";
    case FindingKind::InvalidCharacter: return "invalid-character";
    case FindingKind::NotReadBack: return "not-read-back";
    case FindingKind::OutOfOrder: return "out-of-order";
    case FindingKind::Duplicate: return "duplicate";
    case FindingKind::SkippedDuplicate: return "skipped-duplicate";
    case FindingKind::AccentedCapital: return "accented-capital";
    case FindingKind::MissingLetter: return "missing-letter";
  }
  // Reached only by a value outside the cases above; without a default label, a compiler can warn
  // when a new kind has no name.
  return "unknown";
}

FindingClass ClassOf(FindingKind kind) {
  switch (kind) {
    case FindingKind::EmptyLine:
    case FindingKind::SkippedDuplicate:
    case FindingKind::AccentedCapital:
      return FindingClass::Note;
    // A kind not listed as a note counts as a problem, new ones included.
    default:
      return FindingClass::Problem;
  }
}

}  // namespace lexiform::lint
