// The words of several runs in one order: runs shared out by ranges of
// keys, so that threads can each take a share, and a merge of the runs'
// parts that fall in one share.
#pragma once

#include <cstddef>
#include <vector>

#include "programs/prepare/word_run.h"
#include "programs/prepare/work_threads.h"

namespace lexiform::prepare {

// Where a share begins in one run: the place of its first record (the
// run's size past its last), and of the record before it.
struct PartBound {
  std::size_t At;
  std::size_t Before;  // NoRecord when the share begins at the run's start
};
inline constexpr std::size_t NoRecord = ~std::size_t{0};

// Where each of `count` shares begins in each run, in the order of words,
// with about as many words in each (shares are ranges of order keys):
// Bounds[s][r] is where share s begins in run r, Bounds[count][r] the
// run's end. Equal words fall in one share.
// The runs are searched on the threads of `crew`, when one is given.
using ShareBounds = std::vector<std::vector<PartBound>>;
ShareBounds ShareRuns(const std::vector<WordRun>& runs, std::size_t count,
                      WorkCrew* crew = nullptr);

// The bytes of the records of share `share` in every run: at least the
// bytes of its words with a line end after each.
std::size_t ShareBytes(const ShareBounds& bounds, std::size_t share);

// The words of share `share` of every run, smallest first: of equal
// words, the one of the lowest line. Parts of runs that do not overlap
// (those of a sorted list) are read one after another; others meet in a
// tree of losers, where each word taken costs one comparison per level.
class RunMerge {
 public:
  RunMerge(const std::vector<WordRun>& runs, const ShareBounds& bounds, std::size_t share);

  bool Done() const { return done_; }
  std::uint32_t Line() const { return RecordLine(parts_[current_].At); }
  WordBytes Word() const { return parts_[current_].Word; }
  void Next();

 private:
  // The next word of one run's part.
  struct Head {
    WordBytes Word;
    const std::uint8_t* At;    // its record
    const std::uint8_t* End;   // past the part's last record
    const std::uint8_t* Last;  // the part's last record
  };
  // The order keys of a part's next word. Small, so that the slots of a
  // thousand runs stay in the processor's nearest cache; the keys tell
  // nearly every comparison, and words of one stem (as a list of forms
  // has) share the first. A part read to its end loses to every other.
  struct Slot {
    std::uint64_t Key;
    std::uint64_t After;
    bool Ended;
  };
  static void Load(Head& head, Slot& slot);
  bool Before(std::uint32_t a, std::uint32_t b) const;
  // Whether the parts, taken in the order of their first words, follow
  // one another: then they are put in chain_, the last first.
  bool Chain();
  // The tree of losers over every part, and the first word's part.
  void Build();

  std::vector<Head> parts_;
  std::vector<Slot> slots_;           // one per part
  std::vector<std::uint32_t> losers_; // losers_[n] lost at node n; node n's children are 2n, 2n + 1,
                                      // and part p is node p + parts_.size()
  std::uint32_t current_ = 0;         // the part of the next word
  bool done_ = false;
  bool chained_ = false;
  std::vector<std::uint32_t> chain_;  // with chained_, the parts after current_, the last first
};

}  // namespace lexiform::prepare
