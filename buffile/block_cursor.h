// Cursors over a block's buffered bytes, for loops that read or write many
// small items: a cursor keeps the position in itself rather than in the
// block, so that bytes stored through a pointer do not make the next item
// wait for the block's position to be loaded again. While a cursor is in
// use, nothing else may use its block; Sync (reading) or Commit (writing)
// brings the block up to date, Reload takes the block's position again after
// the block itself was used. With the facility's own operations these are
// the only writers of a block's Pos and Remaining.
#pragma once

#include <cstddef>
#include <cstdint>

#include "buffile/file_block.h"

namespace lexiform {

// The bytes of a block opened for reading that are buffered and not yet
// handed out.
class ReadCursor {
 public:
  explicit ReadCursor(FileBlock* block) : block_(block) { Reload(); }

  FileBlock* Block() const { return block_; }
  // The next byte, and how many are buffered from it on.
  const std::uint8_t* Next() const { return next_; }
  int Remaining() const { return remaining_; }
  // Hands out `count` of the buffered bytes (at most Remaining()).
  void Take(int count) {
    next_ += count;
    remaining_ -= count;
  }
  // Leaves the block as the bytes taken so far would have left it.
  void Sync() const {
    block_->Pos = static_cast<std::uint16_t>(next_ - BlockBytes(block_));
    block_->Remaining = static_cast<std::uint16_t>(remaining_);
  }
  // After the block was read through directly.
  void Reload() {
    next_ = BlockBytes(block_) + block_->Pos;
    remaining_ = block_->Remaining;
  }

 private:
  FileBlock* block_;
  const std::uint8_t* next_ = nullptr;
  int remaining_ = 0;
};

// The free space of a block opened for writing, as BufReserve hands it out,
// with the bytes placed there and not yet committed.
class WriteCursor {
 public:
  explicit WriteCursor(FileBlock* block) : block_(block) { Reload(); }

  std::uint8_t* At() const { return at_; }
  // Free bytes from At() on.
  std::ptrdiff_t Free() const { return end_ - at_; }
  // `bytes` placed at At() (at most Free()).
  void Advance(int bytes) { at_ += bytes; }
  // Hands the bytes placed to the block, as BufCommit.
  void Commit() {
    BufCommit(block_, static_cast<std::uint16_t>(at_ - (BlockBytes(block_) + block_->Pos)));
  }
  // After the block was written through directly.
  void Reload() {
    at_ = BlockBytes(block_) + block_->Pos;
    end_ = at_ + block_->Remaining;
  }

 private:
  FileBlock* block_;
  std::uint8_t* at_ = nullptr;
  std::uint8_t* end_ = nullptr;
};

}  // namespace lexiform
