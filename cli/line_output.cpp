/*
 * Sets up the collecting buffer, enlarges it for long lines and empties it through ProcessIo.
 */
#include "cli/line_output.h"

namespace lexiform {

LineOutput::LineOutput(ProcessIo& io, LineEnding end)
    : io_(io),
      lineEnd_{end == LineEnding::CrLf ? '\r' : '\n', end == LineEnding::CrLf ? '\n' : '\0'},
      lineEndLength_(end == LineEnding::CrLf ? 2 : 1),
      buffer_(kWriteSize + MaxRoomLine + kMaxLineEnd) {}

void LineOutput::Grow(std::size_t count) { buffer_.resize(used_ + count); }

// used_ returns to 0 even after a failure, so later lines are dropped instead of piling up.
bool LineOutput::Flush() {
  if (failure_ == 0 && used_ != 0) failure_ = io_.WriteOut(buffer_.data(), used_);
  used_ = 0;
  return failure_ == 0;
}

}  // namespace lexiform
