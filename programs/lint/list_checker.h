// The list check: fed the pieces of the word list exactly as the
// compiler's line reader hands them over, it joins them into the file's
// physical lines, follows what the compiler does with each piece, counts
// the findings by kind and hands them, gathered into runs, to a sink as it
// goes. It keeps the current line, the words seen so far (see
// seen_words.h) and little else.
//
// The line reader returns at most 80 bytes at a time, so a longer line
// arrives in several pieces; a piece of 80 bytes was cut short rather than
// ended by CR, and the next piece belongs to the same line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "buffile/word_string.h"
#include "programs/lint/compile_mirror.h"
#include "programs/lint/finding.h"
#include "programs/lint/finding_runs.h"
#include "programs/lint/letter_rows.h"
#include "programs/lint/seen_words.h"

namespace lexiform::lint {

struct ListCounts {
  std::int64_t Lines = 0;
  // Words of the list the compiler writes (the "a" it writes first aside).
  std::int64_t Written = 0;
  // Words of two or more letters: the compiler's closing count.
  std::int32_t Counted = 0;
  // The first line at which the compiler would stop with "Invalid
  // character in word ", and the number it would show.
  std::optional<std::int64_t> StopLine;
  std::int32_t StopWordNumber = 0;
  // The first line whose word the check for repeats could not hold.
  std::optional<std::int64_t> RepeatCheckFullAt;
};

class ListChecker {
 public:
  explicit ListChecker(FindingSink& sink, std::size_t seenBlockLimit = SeenWords::MaxArenaBlocks);

  // One piece as BufReadLine returned it with status 0.
  void TakePiece(const WordString& piece);
  // The list has ended.
  void Finish();

  const ListCounts& Counts() const { return counts_; }
  std::int64_t CountOf(FindingKind kind) const { return byKind_[static_cast<int>(kind)]; }
  bool HasProblems() const;

 private:
  void EndLine();
  void CheckShape();
  void CheckWord(const PieceOutcome& outcome, const WordString& prev);
  void CheckSkippedTwin(const PieceOutcome& outcome);
  // Counts a finding of `kind` on the current line; `describe` gives its
  // words, called only when the report will show them.
  template <typename Describe>
  void Add(FindingKind kind, Describe&& describe);

  CompileMirror mirror_;
  LetterRows rows_;
  SeenWords seen_;
  FindingRuns runs_;
  std::int64_t prevLine_ = 0;  // line of the last written word; 0 for the first "a"

  std::string line_;         // the physical line so far
  bool lineOpen_ = false;    // the last piece was cut at 80 bytes
  bool wordInLine_ = false;  // a piece of this line was written
  PieceOutcome lastPiece_;

  std::array<std::int64_t, FindingKindCount> byKind_{};
  ListCounts counts_;
};

}  // namespace lexiform::lint
