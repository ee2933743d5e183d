#include "programs/lint/finding.h"

namespace lexiform::lint {

std::string_view KindName(FindingKind kind) {
  switch (kind) {
    case FindingKind::LfLineEnd: return "lf-line-end";
    case FindingKind::LongLine: return "long-line";
    case FindingKind::SkippedLine: return "skipped-line";
    case FindingKind::EmptyLine: return "empty-line";
    case FindingKind::InvalidCharacter: return "invalid-character";
    case FindingKind::Utf8Bytes: return "utf-8";
    case FindingKind::OutOfOrder: return "out-of-order";
    case FindingKind::Duplicate: return "duplicate";
    case FindingKind::MissingLetter: return "missing-letter";
  }
  return "unknown";
}

}  // namespace lexiform::lint
