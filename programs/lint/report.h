// The list check's report on standard output: one line per run of
// findings, in the form "LIST:LINE: kind: what happens: shown line" (or
// "LIST:FIRST-LAST: kind: COUNT in a row, the first: ...") that editors
// can jump to, at most a chosen number of them, then the summary. Lines
// end in LF and go out in large writes as they come.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "programs/lint/finding.h"
#include "programs/lint/finding_runs.h"
#include "programs/lint/list_checker.h"
#include "cli/line_output.h"

namespace lexiform::lint {

struct ReportOptions {
  // Runs shown at most; 0 shows every one.
  std::int64_t MaxFindings = 100;
  // Only the summary, no findings.
  bool SummaryOnly = false;
};

class ReportWriter : public FindingSink {
 public:
  ReportWriter(LineOutput& out, std::string list, ReportOptions options)
      : out_(out), list_(std::move(list)), options_(options) {}

  bool WantsDetails() const override;
  void Take(const FindingRun& run) override;

  // What was left out, lines, words written and counted, where the
  // compiler would stop, the problems by kind (or "no problems") and the
  // notes by kind.
  void Summary(const ListChecker& checker);

 private:
  bool Shows() const;

  LineOutput& out_;
  std::string list_;
  ReportOptions options_;
  std::int64_t shown_ = 0;
  std::array<std::int64_t, FindingKindCount> leftOut_{};
};

// One run as its report line, without the line end.
std::string FormatRun(const std::string& list, const FindingRun& run);

}  // namespace lexiform::lint
