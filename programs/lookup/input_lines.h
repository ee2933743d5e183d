// The lines of standard input, one word each: ended by LF or CR LF (the
// last one may lack its end). A line longer than MaxInputLine bytes keeps
// its first MaxInputLine, which is already more than any word.
#pragma once

#include <string>

#include "cli/process_io.h"

namespace lexiform {

inline constexpr std::size_t MaxInputLine = 1024;

class InputLines {
 public:
  explicit InputLines(ProcessIo& io) : io_(io) {}

  // The next line into `line`; false at the end of the input or on a read
  // error (Error() tells which).
  bool Next(std::string& line);
  Status Error() const { return error_; }
  // Whether every byte read so far has been handed out and the last read
  // brought less than it could: a terminal or a slow writer has nothing
  // more ready, and what has been read should be answered now.
  bool Drained() const { return at_ == count_ && count_ < kBufferSize; }

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;

  ProcessIo& io_;
  char buffer_[kBufferSize];
  std::size_t at_ = 0;
  std::size_t count_ = 0;
  bool ended_ = false;
  Status error_ = 0;
};

}  // namespace lexiform
