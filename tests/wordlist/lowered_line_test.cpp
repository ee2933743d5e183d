// ReadLoweredLine and the line reader held against their plain twin, line
// by line, on lines at every edge of the line window and of the read
// buffer, with each kind of byte past the buffered data: the same status,
// the same lowered bytes, the block left the same.
#include <gtest/gtest.h>

#include "tests/support/fake_os.h"
#include "tests/support/line_window_lists.h"
#include "wordlist/lowered_line.h"

namespace lexiform {
namespace {

using testing::FakeOs;
using testing::SlackBlock;
using testing::Step;

enum class Reading {
  Plain,   // ReadLoweredLineByteByByte, line by line
  Single,  // ReadLoweredLine, line by line
  Reader,  // one LoweredLineReader for the whole list, synced at the end
};

std::vector<Step> Lines(const std::string& content, std::uint16_t capacity, std::uint8_t past,
                        Reading reading) {
  FakeOs os;
  os.SetFile("list", content);
  SlackBlock block(capacity, past);
  EXPECT_EQ(block.Open("list"), 0);
  std::vector<Step> steps;
  WordString line;
  LoweredLineReader reader(block.get());
  for (int guard = 0; guard < 1000; ++guard) {
    Status status = 0;
    switch (reading) {
      case Reading::Plain: status = ReadLoweredLineByteByByte(block.get(), line); break;
      case Reading::Single: status = ReadLoweredLine(block.get(), line); break;
      case Reading::Reader: status = reader.Next(line); break;
    }
    steps.push_back({status, std::string(line.View()), block.get()->Pos, block.get()->Remaining});
    if (status != 0) break;
  }
  if (reading == Reading::Reader) {
    reader.Sync();
    steps.back().pos = block.get()->Pos;
    steps.back().remaining = block.get()->Remaining;
  }
  return steps;
}

// The reader leaves the block alone between its reads: only the lines, and
// the block once synced at the end, can be compared.
std::vector<Step> LinesAndEnd(std::vector<Step> steps) {
  for (std::size_t k = 0; k + 1 < steps.size(); ++k) steps[k].pos = steps[k].remaining = 0;
  return steps;
}

void ExpectSameSteps(const std::vector<Step>& fast, const std::vector<Step>& plain,
                     const std::string& what) {
  if (fast == plain) return;
  std::size_t k = 0;
  while (k < fast.size() && k < plain.size() && fast[k] == plain[k]) ++k;
  ADD_FAILURE() << what << ": line " << k << " is "
                << (k < fast.size() ? ::testing::PrintToString(fast[k]) : "missing")
                << ", by the plain steps "
                << (k < plain.size() ? ::testing::PrintToString(plain[k]) : "missing");
}

TEST(ReadLoweredLine, AgreesWithItsPlainTwinAtEveryEdge) {
  for (const testing::WindowList& list : testing::WindowLists()) {
    for (std::uint8_t past : {std::uint8_t{'x'}, std::uint8_t{'\n'}, std::uint8_t{'\r'}}) {
      const std::string what = list.what + ", past the data 0x" + std::to_string(int{past});
      const auto plain = Lines(list.content, list.capacity, past, Reading::Plain);
      ExpectSameSteps(Lines(list.content, list.capacity, past, Reading::Single), plain, what);
      ExpectSameSteps(LinesAndEnd(Lines(list.content, list.capacity, past, Reading::Reader)),
                      LinesAndEnd(plain), what + ", one reader");
      if (HasFailure()) return;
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
