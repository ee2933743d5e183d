// Duplicates found within a piece of the list, before the lines of the
// pieces before it are compared with them: the word kept in the piece may
// itself repeat a word of an earlier line, found only when the runs are
// merged, and each duplicate is reported against the first line that held
// its word. So the duplicates the report shows are held here with the line
// kept in their piece, and settled once the merges have told which kept
// words moved to an earlier line.
#pragma once

#include <cstdint>
#include <vector>

#include "programs/prepare/drop_log.h"
#include "programs/prepare/word_entry.h"

namespace lexiform::prepare {

// A line and the line it leads to: a duplicate's kept word, or a kept
// word's earlier equal.
struct LineLink {
  std::uint32_t Line;
  std::uint32_t To;
};

class EarlyRepeats {
 public:
  explicit EarlyRepeats(bool keepAll) : log_(keepAll) {}

  // The word at `line` is the word kept at `keptLine` of its piece.
  void Add(WordBytes word, std::uint32_t line, std::uint32_t keptLine);
  // Takes in the repeats of a piece whose lines follow all lines held.
  void Take(EarlyRepeats& piece);
  // Whether duplicates of the word kept at `line` are held.
  bool HasRepeats(std::uint32_t line) const;
  // Logs the duplicates into `log`: against the first line of their word,
  // where `moved` links kept words to the earlier lines of their equals.
  void Settle(std::vector<LineLink> moved, DropLog& log);

 private:
  DropLog log_;
  std::vector<LineLink> keptLine_;  // for each duplicate logged
  std::vector<std::uint32_t> kept_;  // kept lines with duplicates, in order
};

}  // namespace lexiform::prepare
