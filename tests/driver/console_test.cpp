// The console on its own: the bytes of a display at every width, and how
// collected displays leave — when the hold is full, before a line, at the
// end — always as the same bytes in the same order.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>

#include "driver/console.h"
#include "tests/e2e/console_text.h"
#include "tests/support/fake_process_io.h"

namespace lexiform {
namespace {

using testing::FakeProcessIo;

// A display is its count right-aligned in six characters, or whole, and a
// backspace for every character, so the next one lands on top of it.
TEST(Console, DisplayBacksOverEveryCharacter) {
  struct {
    std::int32_t count;
    std::string bytes;
  } cases[] = {
      {92, "    92\b\b\b\b\b\b"},
      {999948, "999948\b\b\b\b\b\b"},
      {1000040, "1000040\b\b\b\b\b\b\b"},
      {12345678, "12345678\b\b\b\b\b\b\b\b"},
      {2147483647, "2147483647\b\b\b\b\b\b\b\b\b\b"},
  };
  for (const auto& c : cases) {
    FakeProcessIo io;
    io.ClockStep = ProgressIntervalNanoseconds;
    Console console(io);
    ASSERT_TRUE(console.Progress(c.count));
    EXPECT_EQ(io.Out, c.bytes) << c.count;
    EXPECT_EQ(io.Out, testing::ProgressDisplay(c.count));
  }
}

TEST(Console, SevenDigitsOverwriteSixInPlace) {
  FakeProcessIo io;
  Console console(io);
  ASSERT_TRUE(console.Progress(999948));
  ASSERT_TRUE(console.Progress(1000040));
  ASSERT_TRUE(console.Closing(1000100));
  EXPECT_EQ(io.Out, "999948\b\b\b\b\b\b1000040\b\b\b\b\b\b\b1000100 words.\r\n");
  EXPECT_EQ(io.OutWrites(), 1u) << "collected until the closing line";
}

// Displays wait for the interval, a full hold or the next line; every
// byte comes out once, in order.
TEST(Console, CollectedDisplaysLeaveWholeAndInOrder) {
  FakeProcessIo io;
  Console console(io);
  std::string expected;
  const std::size_t display = testing::ProgressDisplay(92).size();
  const std::size_t perHold = ProgressHoldBytes / display;
  for (std::size_t k = 1; k <= 2 * perHold + 3; ++k) {
    const auto count = static_cast<std::int32_t>(92 * k % 999999);
    ASSERT_TRUE(console.Progress(count));
    expected += testing::ProgressDisplay(count);
  }
  ASSERT_EQ(io.OutPieces.size(), 2u) << "two full holds, no time passed";
  EXPECT_EQ(io.OutPieces[0].size(), perHold * display);
  io.Clock += ProgressIntervalNanoseconds - 1;
  ASSERT_TRUE(console.Progress(7));
  expected += testing::ProgressDisplay(7);
  EXPECT_EQ(io.OutPieces.size(), 2u) << "the interval has not yet passed";
  io.Clock += 1;
  ASSERT_TRUE(console.Progress(8));
  expected += testing::ProgressDisplay(8);
  EXPECT_EQ(io.OutPieces.size(), 3u);
  ASSERT_TRUE(console.Progress(9));
  ASSERT_TRUE(console.Line("Could not write ", "dict"));
  expected += testing::ProgressDisplay(9) + "Could not write dict\r\n";
  EXPECT_EQ(io.OutPieces.size(), 4u) << "the display goes with the line";
  EXPECT_EQ(io.Out, expected);
}

// A line longer than the hold (a dictionary name of 131,071 bytes makes
// one) goes out whole by itself, after the displays held before it, and
// nothing is copied past the hold: the console lies in a larger buffer
// whose bytes after it must stay as they were.
TEST(Console, LineLongerThanTheHoldGoesOutWholeAndStaysInItsBuffer) {
  constexpr std::size_t kGuard = 64 * 1024;
  constexpr unsigned char kMark = 0xA5;
  struct alignas(Console) Room {
    unsigned char Bytes[sizeof(Console) + kGuard];
  };
  auto room = std::make_unique<Room>();
  std::memset(room->Bytes + sizeof(Console), kMark, kGuard);
  FakeProcessIo io;
  const std::string name(131071, 'n');
  {
    Console* console = new (room->Bytes) Console(io);
    ASSERT_TRUE(console->Progress(92));
    ASSERT_TRUE(console->Line("Could not write ", name));
    console->~Console();
  }
  for (std::size_t i = 0; i < kGuard; ++i) {
    ASSERT_EQ(room->Bytes[sizeof(Console) + i], kMark) << "byte " << i << " past the console";
  }
  ASSERT_EQ(io.OutPieces.size(), 2u);
  EXPECT_EQ(io.OutPieces[0], testing::ProgressDisplay(92));
  EXPECT_EQ(io.OutPieces[1], "Could not write " + name + "\r\n");
}

TEST(Console, HeldDisplaysAreWrittenWhenTheConsoleEnds) {
  FakeProcessIo io;
  {
    Console console(io);
    ASSERT_TRUE(console.Progress(92));
    EXPECT_EQ(io.OutWrites(), 0u);
  }
  EXPECT_EQ(io.Out, testing::ProgressDisplay(92));
}

// A write that fails carrying collected displays ends the console as the
// failure of the display itself would: nothing more is written.
TEST(Console, FailureOfCollectedDisplaysIsReported) {
  FakeProcessIo io;
  io.FailOutFrom(2, ENOSPC);
  Console console(io);
  ASSERT_TRUE(console.Line("banner"));
  ASSERT_TRUE(console.Progress(92)) << "held, not yet written";
  EXPECT_FALSE(console.Closing(92));
  EXPECT_EQ(console.ExitStatus(), ExitDiskFull);
  EXPECT_FALSE(console.Progress(184));
  EXPECT_EQ(io.Out, "banner\r\n");
  EXPECT_EQ(io.Err, "lexiform: write error: No space left on device (runtime error 101)\n");
}

}  // namespace
}  // namespace lexiform
