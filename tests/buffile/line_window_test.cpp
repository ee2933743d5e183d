// The line window of BufReadLine held against the byte-by-byte reading of
// BufReadLineSpill, line by line, on lines at every edge of the window and
// of the read buffer, with each kind of byte past the buffered data.
#include <gtest/gtest.h>

#include "buffile/file_block.h"
#include "buffile/word_string.h"
#include "tests/support/fake_os.h"
#include "tests/support/line_window_lists.h"

namespace lexiform {
namespace {

using testing::FakeOs;
using testing::SlackBlock;
using testing::Step;

// Reads every line, by BufReadLineBytes or by BufReadLineSpill alone.
std::vector<Step> Lines(const std::string& content, std::uint16_t capacity, std::uint8_t past,
                        std::int16_t max, bool plain) {
  FakeOs os;
  os.SetFile("list", content);
  SlackBlock block(capacity, past);
  EXPECT_EQ(block.Open("list"), 0);
  std::vector<Step> steps;
  for (int guard = 0; guard < 1000; ++guard) {
    std::uint8_t buffer[WordStringCapacity] = {};
    std::uint16_t count = 0;
    const Status status = plain ? BufReadLineSpill(block.get(), buffer, &count, max)
                                : BufReadLineBytes(block.get(), buffer, &count, max);
    steps.push_back({status, std::string(reinterpret_cast<char*>(buffer), count),
                     block.get()->Pos, block.get()->Remaining});
    if (status != 0) break;
  }
  return steps;
}

TEST(LineWindow, AgreesWithTheByteByByteReadingAtEveryEdge) {
  // Past the data: a plain byte, and a LF that the window must not take
  // for the line end's second byte.
  const std::uint8_t pasts[] = {'x', '\n'};
  // Max on both sides of the window.
  const std::int16_t maxes[] = {LineWindowSize - 2, LineWindowSize - 1, LineWindowSize,
                                LineWindowSize + 1, WordStringCapacity};
  for (const testing::WindowList& list : testing::WindowLists()) {
    for (std::uint8_t past : pasts) {
      for (std::int16_t max : maxes) {
        const auto plain = Lines(list.content, list.capacity, past, max, true);
        const auto fast = Lines(list.content, list.capacity, past, max, false);
        if (fast != plain) {
          std::size_t k = 0;
          while (k < fast.size() && k < plain.size() && fast[k] == plain[k]) ++k;
          ADD_FAILURE() << list.what << ", Max " << max << ", past the data 0x" << std::hex
                        << int{past} << std::dec << ": line " << k << " is "
                        << (k < fast.size() ? ::testing::PrintToString(fast[k]) : "missing")
                        << ", read byte by byte "
                        << (k < plain.size() ? ::testing::PrintToString(plain[k]) : "missing");
          return;
        }
      }
    }
  }
}

}  // namespace
}  // namespace lexiform
