/*
 * Reads a line byte by byte, then sets its length byte before lowering, which runs over the word's
 * length.
 */
#include "wordlist/lowered_line.h"

namespace lexiform {

Status ReadLoweredLineByteByByte(FileBlock* Block, WordString& Line) {
  std::uint16_t count = 0;
  const Status status = BufReadLineSpill(Block, Line.Text(), &count, LineMax);
  Line.Bytes[0] = static_cast<std::uint8_t>(count & 0xFF);
  LowerCaseAsciiByteByByte(Line);
  return status;
}

}  // namespace lexiform
