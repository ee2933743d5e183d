// ReadLoweredLine held against its plain twin, line by line, on lines at
// every edge of the line window and of the read buffer, with each kind of
// byte past the buffered data: the same status, the same lowered bytes,
// the block left the same.
#include <gtest/gtest.h>

#include "tests/support/fake_os.h"
#include "tests/support/line_window_lists.h"
#include "wordlist/lowered_line.h"

namespace lexiform {
namespace {

using testing::FakeOs;
using testing::SlackBlock;
using testing::Step;

std::vector<Step> Lines(const std::string& content, std::uint16_t capacity, std::uint8_t past,
                        bool plain) {
  FakeOs os;
  os.SetFile("list", content);
  SlackBlock block(capacity, past);
  EXPECT_EQ(block.Open("list"), 0);
  std::vector<Step> steps;
  WordString line;
  for (int guard = 0; guard < 1000; ++guard) {
    const Status status =
        plain ? ReadLoweredLineByteByByte(block.get(), line) : ReadLoweredLine(block.get(), line);
    steps.push_back({status, std::string(line.View()), block.get()->Pos, block.get()->Remaining});
    if (status != 0) break;
  }
  return steps;
}

TEST(ReadLoweredLine, AgreesWithItsPlainTwinAtEveryEdge) {
  for (const testing::WindowList& list : testing::WindowLists()) {
    for (std::uint8_t past : {std::uint8_t{'x'}, std::uint8_t{'\n'}, std::uint8_t{'\r'}}) {
      const auto plain = Lines(list.content, list.capacity, past, true);
      const auto fast = Lines(list.content, list.capacity, past, false);
      if (fast != plain) {
        std::size_t k = 0;
        while (k < fast.size() && k < plain.size() && fast[k] == plain[k]) ++k;
        ADD_FAILURE() << list.what << ", past the data 0x" << std::hex << int{past} << std::dec
                      << ": line " << k << " is "
                      << (k < fast.size() ? ::testing::PrintToString(fast[k]) : "missing")
                      << ", by the plain steps "
                      << (k < plain.size() ? ::testing::PrintToString(plain[k]) : "missing");
        return;
      }
    }
  }
}

// The plain twin is what the compiler's reading means: BufReadLine, then
// LowerCaseAscii.
TEST(ReadLoweredLine, IsBufReadLineThenLowering) {
  FakeOs os;
  os.SetFile("list", "Zebra\r\nAB\x8E" "C\rLONG-LINE-OF-MORE-THAN-THIRTY-TWO-BYTES\r\n\x1A");
  SlackBlock block(9980, 0);
  ASSERT_EQ(block.Open("list"), 0);
  WordString line;
  const char* expected[] = {"zebra", "ab\x8E" "c", "long-line-of-more-than-thirty-two-bytes"};
  for (const char* text : expected) {
    ASSERT_EQ(ReadLoweredLine(block.get(), line), 0);
    EXPECT_EQ(line.View(), text);
  }
  EXPECT_EQ(ReadLoweredLine(block.get(), line), BufStatusEof);
  EXPECT_EQ(line.Length(), 0);
}

}  // namespace
}  // namespace lexiform
