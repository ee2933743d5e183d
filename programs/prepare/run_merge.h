// The words of several runs in one order: runs shared out by ranges of
// keys, so that threads can each take a share, and a merge of the runs'
// parts that fall in one share.
#pragma once

#include <cstddef>
#include <vector>

#include "programs/prepare/word_run.h"

namespace lexiform::prepare {

// Where each of `count` shares begins in each run, in the order of keys,
// with about as many words in each: Bounds[s][r] is the first word of run
// r in share s, Bounds[count][r] the run's size. Equal words fall in one
// share.
using ShareBounds = std::vector<std::vector<std::size_t>>;
ShareBounds ShareRuns(const std::vector<WordRun>& runs, std::size_t count);

// The words of share `share` of every run, smallest first.
class RunMerge {
 public:
  RunMerge(const std::vector<WordRun>& runs, const ShareBounds& bounds, std::size_t share);

  bool Done() const { return heap_.empty(); }
  const std::uint8_t* Bytes() const { return runs_[heap_[0].Run].Bytes.data(); }
  const WordEntry& Entry() const { return *heap_[0].At; }
  WordBytes Word() const { return WordOf(Bytes(), Entry()); }
  void Next();

 private:
  struct Head {
    const WordEntry* At;
    const WordEntry* End;
    std::size_t Run;
  };
  bool Before(const Head& a, const Head& b) const;
  void SiftDown(std::size_t at);

  const std::vector<WordRun>& runs_;
  std::vector<Head> heap_;
};

}  // namespace lexiform::prepare
