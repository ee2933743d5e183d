/*
 * Cuts buffered input into lines, joining a line that spans several reads and keeping only its
 * start when it is too long.
 */
#include "programs/lookup/input_lines.h"

#include <cstring>

namespace lexiform {

bool InputLines::Next(std::string& line) {
  line.clear();
  // Tells an empty line, which is returned, from the end of the input.
  bool any = false;
  for (;;) {
    if (at_ == count_) {
      if (ended_) break;
      std::size_t got = 0;
      error_ = io_.ReadIn(buffer_, kBufferSize, &got);
      if (error_ != 0) return false;
      at_ = 0;
      count_ = got;
      if (got == 0) {
        ended_ = true;
        break;
      }
    }
    any = true;
    const char* start = buffer_ + at_;
    const void* end = std::memchr(start, '\n', count_ - at_);
    std::size_t taken = end ? static_cast<std::size_t>(static_cast<const char*>(end) - start)
                            : count_ - at_;
    // One byte above the limit is kept, so that 1024 bytes and a CR lose just the CR.
    line.append(start, std::min(taken, MaxInputLine + 1 - std::min(line.size(), MaxInputLine + 1)));
    at_ += taken;
    if (end) {
      ++at_;
      break;
    }
  }
  if (!any) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > MaxInputLine) line.resize(MaxInputLine);
  return true;
}

}  // namespace lexiform
