#include "cli/line_output.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tests/support/fake_process_io.h"

namespace lexiform {
namespace {

// Lines of every length up to the room and past it, some empty.
std::string LineNumber(int i) {
  const std::size_t length = static_cast<std::size_t>(i * 7) % (LineOutput::MaxRoomLine + 40);
  return std::string(length, static_cast<char>('a' + i % 26));
}

// Many lines, each given whole or built in place (`inPlace` for those of
// room enough), as one LineOutput writes them.
testing::FakeProcessIo Written(LineEnding end, bool inPlace, int lines) {
  testing::FakeProcessIo io;
  LineOutput out(io, end);
  for (int i = 0; i < lines; ++i) {
    const std::string line = LineNumber(i);
    if (inPlace && line.size() <= LineOutput::MaxRoomLine) {
      char* at = out.LineRoom();
      std::memcpy(at, line.data(), line.size());
      out.EndLine(at + line.size());
    } else {
      out.Line(line);
    }
  }
  EXPECT_TRUE(out.Flush());
  return io;
}

TEST(LineOutputTest, LinesBuiltInPlaceAreTheLinesGivenWhole) {
  constexpr int kLines = 5000;  // several pieces of output
  for (LineEnding end : {LineEnding::CrLf, LineEnding::Lf}) {
    const std::string ending = end == LineEnding::CrLf ? "\r\n" : "\n";
    std::string expected;
    for (int i = 0; i < kLines; ++i) expected += LineNumber(i) + ending;
    const testing::FakeProcessIo whole = Written(end, false, kLines);
    const testing::FakeProcessIo inPlace = Written(end, true, kLines);
    EXPECT_EQ(whole.Out, expected);
    EXPECT_EQ(inPlace.Out, expected);
    // Collected into large pieces, the same whichever way lines come.
    EXPECT_EQ(inPlace.OutPieces, whole.OutPieces);
    EXPECT_GT(whole.OutPieces.size(), 1u);
    for (std::size_t i = 0; i + 1 < whole.OutPieces.size(); ++i) {
      EXPECT_GE(whole.OutPieces[i].size(), std::size_t{1} << 16);
    }
  }
}

TEST(LineOutputTest, ALineLongerThanAPieceGoesOutWhole) {
  testing::FakeProcessIo io;
  LineOutput out(io);
  out.Line("first");
  const std::string longLine(200000, 'x');
  out.Line(longLine);
  char* at = out.LineRoom();
  std::memcpy(at, "after", 5);
  out.EndLine(at + 5);
  EXPECT_TRUE(out.Flush());
  EXPECT_EQ(io.Out, "first\n" + longLine + "\nafter\n");
}

TEST(LineOutputTest, NothingIsWrittenAfterAFailedWrite) {
  testing::FakeProcessIo io;
  io.FailOutFrom(2, ENOSPC);
  LineOutput out(io);
  const std::string line(1000, 'y');
  for (int i = 0; i < 200; ++i) out.Line(line);
  EXPECT_EQ(out.Failure(), ENOSPC);
  char* at = out.LineRoom();
  out.EndLine(at);
  EXPECT_FALSE(out.Flush());
  EXPECT_EQ(out.Failure(), ENOSPC);
  ASSERT_EQ(io.OutPieces.size(), 1u);
  EXPECT_EQ(io.Out, io.OutPieces.front());
}

}  // namespace
}  // namespace lexiform
