#include "programs/lint/report.h"

namespace lexiform::lint {

std::string FormatFinding(const std::string& list, const Finding& finding) {
  return list + ":" + std::to_string(finding.Line) + ": " +
         std::string(KindName(finding.Kind)) + ": " + finding.Detail + ": \"" +
         finding.Shown + "\"\n";
}

std::string FormatSummary(const std::string& list, const ListChecker& checker) {
  const ListCounts& counts = checker.Counts();
  std::string prefix = list + ": ";
  std::string out;
  out += prefix + std::to_string(counts.Lines) + " lines\n";
  out += prefix + std::to_string(counts.Written) +
         " words the compiler will write, after the \"a\" it writes first\n";
  out += prefix + std::to_string(counts.Counted) +
         " counted words (two or more letters), the compiler's closing count\n";
  if (counts.StopLine) {
    out += prefix + "the compiler stops at line " + std::to_string(*counts.StopLine) +
           " with \"Invalid character in word " + std::to_string(counts.StopWordNumber) +
           "\" and leaves no usable dictionary\n";
  }
  std::string problems;
  for (FindingKind kind : AllFindingKinds) {
    int n = checker.CountOf(kind);
    if (n == 0) continue;
    if (!problems.empty()) problems += ", ";
    problems += std::to_string(n) + " " + std::string(KindName(kind));
  }
  out += prefix + (problems.empty() ? "no problems" : "problems: " + problems) + "\n";
  return out;
}

}  // namespace lexiform::lint
