// Word lists and blocks that put lines on every edge of the line window
// and of the read buffer: for every capacity from a window plus one to two
// windows, every line of 0 to 31 bytes with its CR as the buffer's last
// byte (the LF, if any, the next refill's first), one byte earlier, one
// byte later, and at the window's own edges. The block's memory past its
// buffer holds a chosen byte, so a look past the buffered data reads a
// known value rather than whatever memory holds.
#pragma once

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "buffile/file_block.h"
#include "tests/support/fake_os.h"
#include "tests/support/test_block.h"

namespace lexiform::testing {

// What one line read leaves: its status, its bytes and the block's read
// position and buffered count after it.
struct Step {
  Status status;
  std::string line;
  std::uint16_t pos;
  std::uint16_t remaining;
  bool operator==(const Step&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Step& s) {
  out << "{" << s.status << ", " << s.pos << ", " << s.remaining << ",";
  for (unsigned char c : s.line) out << " " << std::hex << int{c} << std::dec;
  return out << "}";
}


struct WindowList {
  std::uint16_t capacity;
  std::string content;
  std::string what;
};

// Text of `length` bytes that holds no line end: capitals, small letters,
// the bytes just outside A to Z and a to z, and bytes of 0x80 or more.
inline std::string WindowLine(int length, int seed) {
  static const char kBytes[] = "aZbYcXmNA@[`{z\x80\x8E\xA8\xFF" "0'-";
  std::string line;
  for (int i = 0; i < length; ++i) line += kBytes[(i * 7 + seed) % (sizeof kBytes - 1)];
  return line;
}

inline std::vector<WindowList> WindowLists() {
  constexpr int kWindow = LineWindowSize;
  std::vector<WindowList> lists;
  for (int capacity = kWindow + 1; capacity <= 2 * kWindow; ++capacity) {
    for (int length = 0; length < kWindow; ++length) {
      for (const char* end : {"\r\n", "\r"}) {
        // The line's CR lands at buffer byte capacity - 1 + shift.
        for (int shift : {-2, -1, 0, 1}) {
          const int filler = capacity - 1 + shift - length;  // bytes before the line
          if (filler < 1) continue;
          // One filler line, its CR LF (or CR) counted in.
          std::string content = filler >= 2 ? WindowLine(filler - 2, 3) + "\r\n" : "\r";
          content += WindowLine(length, length) + end;
          content += WindowLine(kWindow - 1, 5) + "\r\n" + WindowLine(16, 1) + "\r\nlast";
          lists.push_back({static_cast<std::uint16_t>(capacity), content,
                           "capacity " + std::to_string(capacity) + ", line of " +
                               std::to_string(length) + (end[1] ? " CR LF" : " CR") +
                               ", CR at buffer byte " + std::to_string(capacity - 1 + shift)});
        }
      }
    }
  }
  // Lines around the vector and the window, with every line end, through
  // the compiler's buffer.
  std::string mixed;
  for (int length = 0; length <= 2 * kWindow + 2; ++length) {
    for (const char* end : {"\r\n", "\r", "\r\r\n", "\n"}) mixed += WindowLine(length, length) + end;
  }
  lists.push_back({9980, mixed + "\x1A", "every length, every line end"});
  return lists;
}

// A block of `capacity` buffer bytes whose memory goes on past the buffer
// with bytes of value `past`.
class SlackBlock {
 public:
  SlackBlock(std::uint16_t capacity, std::uint8_t past)
      : size_(static_cast<std::uint16_t>(capacity + FileBlockHeaderSize)),
        memory_((size_ + kSlack + 3) / 4) {
    std::memset(memory_.data(), past, memory_.size() * 4);
  }
  FileBlock* get() { return reinterpret_cast<FileBlock*>(memory_.data()); }
  Status Open(const std::string& name) {
    return BufOpen(NameString(name).data(), 0, get(), size_);
  }

 private:
  static constexpr int kSlack = 64;
  std::uint16_t size_;
  std::vector<std::uint32_t> memory_;
};

}  // namespace lexiform::testing
