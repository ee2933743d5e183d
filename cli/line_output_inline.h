// The bodies of LineOutput that run for every line. line_output.h is the
// contract.
#pragma once

#include <cstring>

namespace lexiform {

inline void LineOutput::Collected(std::size_t used) {
  used_ = used;
  if (used_ >= kWriteSize) Flush();
}

inline void LineOutput::Line(std::string_view text) {
  if (buffer_.size() - used_ < text.size() + kMaxLineEnd) Grow(text.size() + kMaxLineEnd);
  char* at = buffer_.data() + used_;
  if (!text.empty()) std::memcpy(at, text.data(), text.size());
  std::memcpy(at + text.size(), lineEnd_, lineEndLength_);
  Collected(used_ + text.size() + lineEndLength_);
}

// What is collected stays below kWriteSize between lines, and the buffer
// holds kWriteSize + MaxRoomLine + kMaxLineEnd bytes at least.
inline char* LineOutput::LineRoom() { return buffer_.data() + used_; }

inline void LineOutput::EndLine(char* end) {
  std::memcpy(end, lineEnd_, kMaxLineEnd);
  Collected(static_cast<std::size_t>(end - buffer_.data()) + lineEndLength_);
}

}  // namespace lexiform
