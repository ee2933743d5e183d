/*
 * Turns runs of findings into report lines as they arrive and closes with a summary. Take prints a
 * run while Shows allows it, and otherwise only adds its findings to leftOut_ by kind. Summary has
 * to come after the last Take, because it reads those tallies besides the checker's own counts.
 * ByKind words both sets of numbers alike.
 */
#include "programs/lint/report.h"

namespace lexiform::lint {

namespace {

// "3 duplicate, 1 out-of-order" for the kinds of `cls` with a count.
template <typename CountOf>
std::string ByKind(FindingClass cls, CountOf countOf) {
  // Stays empty when no kind of the class has a count; Summary tests for that to choose its
  // wording.
  std::string out;
  for (FindingKind kind : AllFindingKinds) {
    std::int64_t n = countOf(kind);
    if (n == 0 || ClassOf(kind) != cls) continue;
    if (!out.empty()) out += ", ";
    out += std::to_string(n) + " " + std::string(KindName(kind));
  }
  return out;
}

}  // namespace

std::string FormatRun(const std::string& list, const FindingRun& run) {
  std::string out = list + ":" + std::to_string(run.FirstLine);
  if (run.LastLine != run.FirstLine) out += "-" + std::to_string(run.LastLine);
  out += ": ";
  out += KindName(run.Kind);
  out += ": ";
  if (run.Count > 1) out += std::to_string(run.Count) + " in a row, the first: ";
  out += run.Detail + ": \"" + run.Shown + "\"";
  return out;
}

bool ReportWriter::Shows() const {
  // shown_ counts runs, not findings: one line standing for fifty duplicates uses up one of
  // MaxFindings.
  return !options_.SummaryOnly && (options_.MaxFindings == 0 || shown_ < options_.MaxFindings);
}

bool ReportWriter::WantsDetails() const { return Shows(); }

void ReportWriter::Take(const FindingRun& run) {
  if (!Shows()) {
    // The tally is in findings: with MaxFindings at 2, a third run of 5 duplicates adds 5 here.
    leftOut_[static_cast<int>(run.Kind)] += run.Count;
    return;
  }
  ++shown_;
  out_.Line(FormatRun(list_, run));
}

void ReportWriter::Summary(const ListChecker& checker) {
  const ListCounts& counts = checker.Counts();
  const std::string prefix = list_ + ": ";
  // Under SummaryOnly every run taken lands in leftOut_, so a line about findings past the first N
  // would mislead. With MaxFindings at 0 nothing is left out and both strings stay empty.
  if (!options_.SummaryOnly) {
    auto leftOut = [&](FindingKind kind) { return leftOut_[static_cast<int>(kind)]; };
    std::string problems = ByKind(FindingClass::Problem, leftOut);
    std::string notes = ByKind(FindingClass::Note, leftOut);
    if (!problems.empty() || !notes.empty()) {
      out_.Line(prefix + "not shown past the first " + std::to_string(options_.MaxFindings) +
                " findings: " + problems + (!problems.empty() && !notes.empty() ? ", " : "") +
                notes);
    }
  }
  out_.Line(prefix + std::to_string(counts.Lines) + " lines");
  out_.Line(prefix + std::to_string(counts.Written) +
            " words the compiler will write, after the \"a\" it writes first");
  out_.Line(prefix + std::to_string(counts.Counted) +
            " counted words (two or more letters), the compiler's closing count");
  if (counts.StopLine) {
    out_.Line(prefix + "the compiler stops at line " + std::to_string(*counts.StopLine) +
              " with \"Invalid character in word " + std::to_string(counts.StopWordNumber) +
              "\" and leaves no usable dictionary");
  }
  if (counts.RepeatCheckFullAt) {
    out_.Line(prefix + "from line " + std::to_string(*counts.RepeatCheckFullAt) +
              " on, words are too many to hold: their later repeats are not found");
  }
  // These counts come from the checker, so the limit on shown runs does not change them.
  auto all = [&](FindingKind kind) { return checker.CountOf(kind); };
  std::string problems = ByKind(FindingClass::Problem, all);
  std::string notes = ByKind(FindingClass::Note, all);
  out_.Line(prefix + (problems.empty() ? "no problems" : "problems: " + problems));
  if (!notes.empty()) out_.Line(prefix + "notes: " + notes);
}

}  // namespace lexiform::lint
