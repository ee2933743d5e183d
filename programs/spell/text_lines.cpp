#include "programs/spell/text_lines.h"

#include <cstring>

#include "speller/text_words.h"

namespace lexiform {

bool TextLines::Next(Piece& piece) {
  for (;;) {
    const char* start = buffer_.data() + at_;
    const std::size_t held = count_ - at_;
    const void* end = held == 0 ? nullptr : std::memchr(start, '\n', held);
    if (end != nullptr) {
      std::size_t length = static_cast<const char*>(end) - start;
      at_ += length + 1;
      if (length > 0 && start[length - 1] == '\r') --length;
      piece = {{start, length}, false};
      return true;
    }
    if (ended_ || error_ != 0) {
      if (held == 0) return false;
      at_ = count_;
      piece = {{start, held}, false};
      return true;
    }
    if (held == buffer_.size()) {
      // A line longer than the buffer: hand out what it holds, up to a
      // space, and keep a CR that may be the start of the line end.
      std::size_t cut = PieceEnd({start, held - 1}, held - 1);
      at_ += cut;
      piece = {{start, cut}, true};
      return true;
    }
    if (at_ > 0) {
      std::memmove(buffer_.data(), start, held);
      at_ = 0;
      count_ = held;
    }
    std::size_t got = 0;
    error_ = read_(buffer_.data() + count_, buffer_.size() - count_, &got);
    if (error_ == 0 && got == 0) ended_ = true;
    count_ += got;
  }
}

}  // namespace lexiform
