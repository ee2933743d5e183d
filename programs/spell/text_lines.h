// The lines of a text in pieces of bounded size: a line longer than the
// buffer comes in several pieces, cut after a space where there is one, so
// that memory does not grow with the text or its longest line. Lines end
// in LF or CR LF; the last may lack its end.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "buffile/status.h"

namespace lexiform {

class TextLines {
 public:
  // Reads up to `count` bytes into `bytes`; `got` 0 at the end. 0 or an
  // errno value.
  using ReadFunction = std::function<Status(void* bytes, std::size_t count, std::size_t* got)>;

  explicit TextLines(ReadFunction read, std::size_t bufferSize = kDefaultBuffer)
      : read_(std::move(read)), buffer_(bufferSize) {}

  struct Piece {
    std::string_view Bytes;  // without the line end
    bool Continues = false;  // the rest of the same line comes next
  };
  // The next piece; false at the end of the text or on a read error
  // (Error() tells which).
  bool Next(Piece& piece);
  Status Error() const { return error_; }

  static constexpr std::size_t kDefaultBuffer = 1 << 16;

 private:
  ReadFunction read_;
  std::vector<char> buffer_;
  std::size_t at_ = 0;
  std::size_t count_ = 0;
  bool ended_ = false;
  Status error_ = 0;
};

}  // namespace lexiform
