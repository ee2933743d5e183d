// The list check: fed the pieces of the word list exactly as the
// compiler's line reader hands them over, it joins them into the file's
// physical lines, follows what the compiler does with each piece, and
// collects the findings in line order.
//
// The line reader returns at most 80 bytes at a time, so a longer line
// arrives in several pieces; a piece of 80 bytes was cut short rather than
// ended by CR, and the next piece belongs to the same line.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "buffile/word_string.h"
#include "programs/lint/compile_mirror.h"
#include "programs/lint/finding.h"
#include "programs/lint/letter_rows.h"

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
};

class ListChecker {
 public:
  ListChecker();

  // One piece as BufReadLine returned it with status 0.
  void TakePiece(const WordString& piece);
  // The list has ended.
  void Finish();

  const std::vector<Finding>& Findings() const { return findings_; }
  const ListCounts& Counts() const { return counts_; }
  int CountOf(FindingKind kind) const { return byKind_[static_cast<int>(kind)]; }

 private:
  void EndLine();
  void CheckShape();
  void CheckWord(const PieceOutcome& outcome, const WordString& prev);
  void CheckSkippedTwin(const PieceOutcome& outcome);
  void Add(FindingKind kind, std::string detail);

  CompileMirror mirror_;
  LetterRows rows_;
  // Lower-cased word -> the line of its first record; 0 is the "a" the
  // compiler writes before the list.
  std::map<std::string, std::int64_t, std::less<>> firstLine_;
  std::int64_t prevLine_ = 0;

  std::string line_;        // the physical line so far
  bool lineOpen_ = false;   // the last piece was cut at 80 bytes
  bool wordInLine_ = false;  // a piece of this line was written
  PieceOutcome lastPiece_;
  // Findings of the words of the open line, which follow its shape's.
  std::vector<Finding> wordFindings_;

  std::vector<Finding> findings_;
  std::array<int, FindingKindCount> byKind_{};
  ListCounts counts_;
};

}  // namespace lexiform::lint
