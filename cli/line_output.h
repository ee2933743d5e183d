// Standard output of the companion programs: lines ending in LF, as Linux
// tools' lines end, or in CR LF, like a word list for the compiler,
// collected and written in large pieces so that a dump of many words takes
// few writes. After the first failed write nothing more is written and the
// failure's code is kept.
//
// A line is given whole (Line) or built in place (LineRoom, then EndLine):
// a program that writes millions of short lines puts their bytes straight
// where they are collected. This header is the contract; the bodies that
// run for every line are in line_output_inline.h, which it includes at its
// end.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "cli/process_io.h"

namespace lexiform {

enum class LineEnding { CrLf, Lf };

class LineOutput {
 public:
  // The most bytes a line built in place may hold, its end not counted.
  static constexpr std::size_t MaxRoomLine = 256;

  explicit LineOutput(ProcessIo& io, LineEnding end = LineEnding::Lf);
  ~LineOutput() = default;
  LineOutput(const LineOutput&) = delete;
  LineOutput& operator=(const LineOutput&) = delete;

  inline void Line(std::string_view text);

  // Where the next line's bytes go: room for MaxRoomLine of them.
  inline char* LineRoom();
  // Ends the line built at LineRoom() just before `end`.
  inline void EndLine(char* end);

  // Writes what is collected; false once any write has failed.
  bool Flush();
  Status Failure() const { return failure_; }

 private:
  // What is collected is written once it reaches this size.
  static constexpr std::size_t kWriteSize = 1 << 16;
  static constexpr std::size_t kMaxLineEnd = 2;

  inline void Collected(std::size_t used);
  // Room for `count` more bytes than are collected.
  void Grow(std::size_t count);

  ProcessIo& io_;
  char lineEnd_[kMaxLineEnd];
  std::size_t lineEndLength_;
  // The bytes collected are the first used_; the rest is room.
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  Status failure_ = 0;
};

}  // namespace lexiform

#include "cli/line_output_inline.h"
