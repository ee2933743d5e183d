// A list read in blocks, so that it is never held whole: each block ends
// after its last whole line, and the line begun after it is carried into
// the next. A line longer than a block is not held either: it is judged
// part after part as it is read (LineJudge).
//
// The list's own marks are handled here: a UTF-8 byte-order mark at its
// start is skipped, one 0x1A at its very end dropped, and a line end put
// after its last line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "buffile/status.h"
#include "programs/prepare/line_judge.h"
#include "programs/prepare/list_source.h"

namespace lexiform::prepare {

class ListBlocks {
 public:
  enum class Kind {
    Lines,     // whole lines in [Begin(), End()), the last one ended
    LongLine,  // one line, longer than a block, judged: Judge()
    End,       // the list is read
  };

  // Blocks of about `blockBytes` bytes (at least 64).
  ListBlocks(ListSource& source, TextForm form, std::size_t blockBytes);

  // The next block. 0, or the reading's errno value.
  Status Next(Kind& kind);

  // For Lines: the block's bytes, with IntakeSpare bytes of room after
  // End(); the caller may write over them.
  std::uint8_t* Bytes() { return buffer_.data(); }
  std::size_t End() const { return cut_; }
  // For LongLine.
  LineJudge& Judge() { return judge_; }

 private:
  Status Fill();
  Status TakeLongLine();
  void Consume(std::size_t count);

  ListSource& source_;
  TextForm form_;
  std::size_t block_;
  std::vector<std::uint8_t> buffer_;
  std::size_t have_ = 0;
  std::size_t cut_ = 0;
  std::size_t consumed_ = 0;
  bool started_ = false;
  bool ended_ = false;
  // A long line ended in CR at the end of what was read: an LF first in
  // what follows belongs to it.
  bool crBefore_ = false;
  LineJudge judge_;
};

}  // namespace lexiform::prepare
