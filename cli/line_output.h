// Standard output of the companion programs: lines ending in LF, as Linux
// tools' lines end, or in CR LF, like a word list for the compiler,
// collected and written in large pieces so that a dump of many words takes
// few writes. After the first failed write nothing more is written and the
// failure's code is kept.
#pragma once

#include <string>
#include <string_view>

#include "cli/process_io.h"

namespace lexiform {

enum class LineEnding { CrLf, Lf };

class LineOutput {
 public:
  explicit LineOutput(ProcessIo& io, LineEnding end = LineEnding::Lf)
      : io_(io), lineEnd_(end == LineEnding::CrLf ? "\r\n" : "\n") {}
  ~LineOutput() = default;
  LineOutput(const LineOutput&) = delete;
  LineOutput& operator=(const LineOutput&) = delete;

  void Line(std::string_view text) {
    pending_.append(text).append(lineEnd_);
    if (pending_.size() >= kWriteSize) Flush();
  }

  // Writes what is collected; false once any write has failed.
  bool Flush() {
    if (failure_ == 0 && !pending_.empty()) failure_ = io_.WriteOut(pending_.data(), pending_.size());
    pending_.clear();
    return failure_ == 0;
  }
  Status Failure() const { return failure_; }

 private:
  static constexpr std::size_t kWriteSize = 1 << 16;

  ProcessIo& io_;
  std::string_view lineEnd_;
  std::string pending_;
  Status failure_ = 0;
};

}  // namespace lexiform
