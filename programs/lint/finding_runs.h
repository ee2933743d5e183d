// Gathering findings into runs: findings of one kind on lines that follow
// each other become one run with a count, so that a stretch of thousands
// of repeated words is one line of the report. Each kind has at most one
// open run; a run ends at the first line without a finding of its kind and
// goes to the sink then, so runs reach it in the order of their last lines
// (runs that end together in the order of their first lines, then of their
// kinds). Only the first finding of a run is described in words, and only
// when the sink will show it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "programs/lint/finding.h"

namespace lexiform::lint {

class FindingSink {
 public:
  virtual ~FindingSink() = default;
  // Whether runs that open now may be shown, so need their words.
  virtual bool WantsDetails() const = 0;
  virtual void Take(const FindingRun& run) = 0;
};

class FindingRuns {
 public:
  explicit FindingRuns(FindingSink& sink) : sink_(sink) {}

  // A finding of `kind` on `line`, the line being read. True when it opens
  // a run the sink wants described: the caller then gives the words with
  // Describe before the line ends.
  bool Add(FindingKind kind, std::int64_t line);
  void Describe(FindingKind kind, std::string detail);

  // The line ends with these bytes: runs that opened on it take it as
  // their shown line, and runs it did not continue end.
  void EndLine(std::string_view lineBytes);
  // The list ends: every run ends.
  void Finish();
  // Runs handed to the sink so far.
  std::int64_t Handed() const { return handed_; }

 private:
  using KindMask = std::uint32_t;
  static KindMask Bit(FindingKind kind) { return KindMask{1} << static_cast<int>(kind); }
  void End(KindMask ending);

  FindingSink& sink_;
  std::array<FindingRun, FindingKindCount> runs_{};
  KindMask open_ = 0;
  KindMask onThisLine_ = 0;
  KindMask describedOnThisLine_ = 0;
  std::int64_t handed_ = 0;
};

}  // namespace lexiform::lint
