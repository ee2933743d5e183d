// The list check: fed the pieces of the word list exactly as the
// compiler's line reader hands them over, it joins them into the file's
// physical lines, follows what the compiler does with each piece, counts
// the findings by kind and hands them, gathered into runs, to a sink as it
// goes. It keeps the shape of the current line (line_shape.h), the word
// before and little else. A line of one piece whose bytes are all plain
// word bytes (dictionary/storable_word.h), as nearly every line is, is
// answered by that one test: the scans for bytes a word may not hold run
// only on the other lines.
//
// While every word comes after the one before it in the order of words,
// none can repeat an earlier one, so the words seen so far (seen_words.h)
// are gathered only from the first word out of order on: the checker then
// has the list's earlier pieces handed over again (EarlierPieces) and takes
// their words, with their lines, before it goes on. Without a way to read
// them again it gathers every word from the start.
//
// The line reader returns at most 80 bytes at a time, so a longer line
// arrives in several pieces; a piece of 80 bytes was cut short rather than
// ended by CR, and the next piece belongs to the same line.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "buffile/status.h"
#include "buffile/word_string.h"
#include "programs/lint/compile_mirror.h"
#include "programs/lint/finding.h"
#include "programs/lint/finding_runs.h"
#include "programs/lint/letter_rows.h"
#include "programs/lint/line_shape.h"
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

// The pieces of the list read so far, handed over again from the first.
class EarlierPieces {
 public:
  virtual ~EarlierPieces() = default;
  // Gives the first `count` pieces of the list to `take`, in order: 0, or
  // the error that stopped the reading.
  virtual Status Replay(std::int64_t count, const std::function<void(const WordString&)>& take) = 0;
};

class ListChecker {
 public:
  // `earlier` null: the words seen are gathered from the first line on.
  explicit ListChecker(FindingSink& sink, std::size_t seenBlockLimit = SeenWords::MaxArenaBlocks,
                       EarlierPieces* earlier = nullptr);

  // One piece as BufReadLine returned it with status 0.
  void TakePiece(const WordString& piece);
  // The list has ended.
  void Finish();
  // The error of a failed reading of the earlier pieces; the check cannot
  // go on.
  Status Failure() const { return failure_; }
  // Runs of findings handed to the sink so far.
  std::int64_t RunsHanded() const { return runs_.Handed(); }
  // Whether the words seen are being gathered.
  bool GathersWords() const { return seen_.has_value(); }

  const ListCounts& Counts() const { return counts_; }
  std::int64_t CountOf(FindingKind kind) const { return byKind_[static_cast<int>(kind)]; }
  bool HasProblems() const;

 private:
  void EndLine();
  void CheckShape();
  // `word` is the piece written, `prev` the word written before it.
  void CheckWord(const PieceOutcome& outcome, const WordString& word, const WordString& prev);
  void CheckAcceptance(const PieceOutcome& outcome, const WordString& word,
                       const WordString& prev);
  void CheckRepeat(std::string_view word);
  // Starts gathering the words seen: the seed, then the words of the
  // pieces before the current one.
  void StartGathering();
  // Takes a word that is not out of order; notes where the table filled.
  void Remember(std::string_view word, std::int64_t line);
  void CheckSkippedTwin();
  // Counts a finding of `kind` on the current line; `describe` gives its
  // words, called only when the report will show them.
  template <typename Describe>
  void Add(FindingKind kind, Describe&& describe);

  CompileMirror mirror_;
  LetterRows rows_;
  std::size_t seenBlockLimit_;
  EarlierPieces* earlier_;
  std::optional<SeenWords> seen_;
  FindingRuns runs_;
  std::int64_t prevLine_ = 0;  // line of the last written word; 0 for the first "a"
  std::int64_t pieces_ = 0;    // pieces taken, the current one included
  Status failure_ = 0;

  LineShape shape_;          // the physical line so far
  bool lineOpen_ = false;    // the last piece was cut at 80 bytes
  bool wordInLine_ = false;  // a piece of this line was written

  std::array<std::int64_t, FindingKindCount> byKind_{};
  ListCounts counts_;
};

}  // namespace lexiform::lint
