// The compiler's reading of one line of its word list: BufReadLine with the
// longest piece LineMax, then LowerCaseAscii, as one step. The line is
// lowered on its way from the read buffer, so the compiler touches each of
// its bytes once.
//
// This header is the contract; the fast path's body is in
// lowered_line_inline.h, which it includes at its end.
#pragma once

#include "buffile/block_cursor.h"
#include "buffile/byte_vector.h"
#include "buffile/file_block.h"
#include "buffile/status.h"
#include "buffile/word_string.h"

namespace lexiform {

// The status, length and bytes of BufReadLine(Block, Line.Bytes, LineMax)
// followed by LowerCaseAscii(Line), and the block left as they leave it.
// The bytes of Line past its length are left undefined.
inline Status ReadLoweredLine(FileBlock* Block, WordString& Line);

// ReadLoweredLine for a loop over many lines: the reader keeps the read
// position in a ReadCursor (buffile/block_cursor.h) rather than in the
// block, so that a line's bytes, stored through a pointer, do not make the
// next line wait for the block's position to be loaded again. The block is
// brought up to date by Sync() and by every read that needs more than the
// buffered bytes; while a reader is in use, nothing else may use its block.
// The line end is the one LineEnd holds when the reader is made.
class LoweredLineReader {
 public:
  explicit LoweredLineReader(FileBlock* Block)
      : cursor_(Block), end_(byte_vector::Splat(LineEnd[0])), second_(LineEnd[1]) {}
  // ReadLoweredLine(Block, Line).
  inline Status Next(WordString& Line);
  // Leaves the block as the reads so far would have left it.
  void Sync() { cursor_.Sync(); }

 private:
  ReadCursor cursor_;
  // Kept, as the bytes stored into a line might otherwise be taken to
  // change LineEnd.
  ByteVector end_;
  std::uint8_t second_;
};

// The same by the plain steps: BufReadLineSpill, which scans byte by byte,
// then the lowering of one byte after another. The fast path is held
// against it.
Status ReadLoweredLineByteByByte(FileBlock* Block, WordString& Line);

}  // namespace lexiform

#include "wordlist/lowered_line_inline.h"
