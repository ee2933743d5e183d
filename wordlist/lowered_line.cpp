#include "wordlist/lowered_line.h"

namespace lexiform {

Status ReadLoweredLineByteByByte(FileBlock* Block, WordString& Line) {
  std::uint16_t count = 0;
  const Status status = BufReadLineSpill(Block, Line.Text(), &count, LineMax);
  Line.Bytes[0] = static_cast<std::uint8_t>(count & 0xFF);
  for (int i = 0; i < Line.Length(); ++i) {
    if (Line[i] >= 'A' && Line[i] <= 'Z') Line[i] = static_cast<std::uint8_t>(Line[i] + ('a' - 'A'));
  }
  return status;
}

}  // namespace lexiform
