// The shape of one physical line of a word list, gathered from the pieces
// the compiler's line reader hands over, in constant memory whatever the
// line's length: how many bytes it has, how many LF bytes, its first
// well-formed multi-byte UTF-8 sequence, and the head of it a report
// shows. A line of a gigabyte costs what a short one does.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "programs/lint/escaped_bytes.h"

namespace lexiform::lint {

class LineShape {
 public:
  // A new line begins.
  void Start();
  // The next piece of the line's bytes (at most 80).
  void Take(std::string_view piece);
  // A whole line of one piece, which stays where it is until the line's
  // findings are made: Head() then shows it in place.
  void TakeWhole(std::string_view line);
  // The same for a line whose every byte is a plain word byte
  // (dictionary/storable_word.h): none is LF or can begin a UTF-8
  // sequence, so its bytes need no look.
  void TakePlain(std::string_view line) {
    length_ = line.size();
    lfCount_ = 0;
    head_ = line;
    utf8Length_ = 0;
    carryLength_ = 0;
  }

  std::uint64_t Length() const { return length_; }
  std::uint64_t LfCount() const { return lfCount_; }
  // The line's first bytes: all of them, or one more than a report shows,
  // so that ShowSafely cuts it where it would cut the whole line.
  std::string_view Head() const { return head_; }
  // The bytes of the first well-formed UTF-8 sequence of two or more bytes
  // (see utf8_scan.h), empty when the line holds none.
  std::string_view Utf8() const { return {utf8_.data(), utf8Length_}; }

  static constexpr std::size_t HeadMax = ShownBytesMax + 1;

 private:
  // A sequence has at most this many bytes; so many of the line's last
  // bytes may begin one that the next piece completes.
  static constexpr std::size_t kSequenceMax = 4;
  static constexpr std::size_t kCarryMax = kSequenceMax - 1;

  void FindUtf8(std::string_view piece);
  // Carries the last bytes of `bytes` from the first that may begin a
  // sequence on; none when no such byte is among them.
  void KeepTail(std::string_view bytes);

  std::uint64_t length_ = 0;
  std::uint64_t lfCount_ = 0;
  std::array<char, HeadMax> headBytes_{};
  std::string_view head_;  // in headBytes_, or a whole line in place
  std::array<char, kSequenceMax> utf8_{};
  std::size_t utf8Length_ = 0;
  std::array<char, kCarryMax> carry_{};
  std::size_t carryLength_ = 0;
};

}  // namespace lexiform::lint
