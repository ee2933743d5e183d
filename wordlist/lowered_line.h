// The compiler's reading of one line of its word list: BufReadLine with the
// longest piece LineMax, then LowerCaseAscii, as one step. The line is
// lowered on its way from the read buffer, so the compiler touches each of
// its bytes once.
//
// This header is the contract; the fast path's body is in
// lowered_line_inline.h, which it includes at its end.
#pragma once

#include "buffile/file_block.h"
#include "buffile/status.h"
#include "buffile/word_string.h"

namespace lexiform {

// The status, length and bytes of BufReadLine(Block, Line.Bytes, LineMax)
// followed by LowerCaseAscii(Line), and the block left as they leave it.
// The bytes of Line past its length are left undefined.
inline Status ReadLoweredLine(FileBlock* Block, WordString& Line);

// The same by the plain steps: BufReadLineSpill, which scans byte by byte,
// then the lowering of one byte after another. The fast path is held
// against it.
Status ReadLoweredLineByteByByte(FileBlock* Block, WordString& Line);

}  // namespace lexiform

#include "wordlist/lowered_line_inline.h"
