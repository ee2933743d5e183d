// BufReadBytes, BufReadPos and SetLineEnd.
#include <gtest/gtest.h>

#include <cerrno>

#include "buffile/word_string.h"
#include "tests/buffile/navigation_support.h"

namespace lexiform {
namespace {

using testing::Approach;
using testing::ForEachSetting;
using testing::OsCall;
using testing::Reader;

// Fourteen bytes long, with CR LF pairs at offsets 2 and 10 among others; the offsets in the cases
// below rest on this.
const std::string& kFour = testing::kFourLines;
constexpr std::uint8_t kUntouched = 0xEE;
// Room for the longest case and a byte after it that must stay untouched.
constexpr std::size_t kRoom = 32;

struct ReadBytesCase {
  std::uint32_t from;
  std::int16_t max;
  Status status;
  std::string bytes;
};

// A zero Max gives status 0 even at offset 14, where a positive Max gives BufStatusEof.
TEST(ReadBytes, Cases) {
  const std::vector<ReadBytesCase> cases = {
      {2, 3, 0, "\r\nc"},
      {10, 20, 0, "\r\ngh"},  // cut short by the end, which is hidden
      {0, 14, 0, kFour},
      {14, 20, BufStatusEof, ""},
      {3, 0, 0, ""},
      {3, -1, 0, ""},
      {14, 0, 0, ""},
  };
  for (const ReadBytesCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << c.from << ", max " << c.max);
    ForEachSetting([&](std::uint16_t capacity, Approach approach) {
      Reader reader(kFour, capacity);
      reader.MoveTo(c.from, approach);
      std::vector<std::uint8_t> buffer(kRoom, kUntouched);
      // No case expects 0xFFFF, so a call that returns without setting the count is caught at the
      // next check.
      std::uint16_t count = 0xFFFF;
      EXPECT_EQ(BufReadBytes(reader.get(), buffer.data(), &count, c.max), c.status);
      // Stops here on a wrong count, because the count indexes the buffer below and a large one
      // would run past its 32 bytes.
      ASSERT_EQ(count, c.bytes.size());
      EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + count), c.bytes);
      EXPECT_EQ(buffer[count], kUntouched);
      EXPECT_EQ(reader.ReadPos(), c.from + count);
    });
  }
}

// The first refill gives 4 bytes and the second read fails, but bytes in hand win: status 0, count
// 4. The next call tries again, meets the third read's failure with nothing stored, and only then
// returns EIO.
TEST(ReadBytes, AHiddenFailureIsMetByTheNextRead) {
  Reader reader(kFour, 4);
  std::uint8_t buffer[8];
  std::uint16_t count = 0;
  reader.Os().FailNth(OsCall::Read, 2, EIO);
  reader.Os().FailNth(OsCall::Read, 3, EIO);
  EXPECT_EQ(BufReadBytes(reader.get(), buffer, &count, 8), 0);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(BufReadBytes(reader.get(), buffer, &count, 8), EIO);
  EXPECT_EQ(count, 0);
}

TEST(ReadPos, CountsTheBytesHandedOutInEveryReadState) {
  // Every offset from 0 to the end passes through the fresh, buffered,
  // exhausted, last-buffer and at-end states at one capacity or another.
  ForEachSetting([](std::uint16_t capacity, Approach approach) {
    for (std::uint32_t k = 0; k <= kFour.size(); ++k) {
      Reader reader(kFour, capacity);
      reader.MoveTo(k, approach);
      EXPECT_EQ(reader.ReadPos(), k);
      std::uint8_t byte = 0;
      if (BufGetChar(reader.get(), &byte) == 0) {
        EXPECT_EQ(reader.ReadPos(), k + 1);
      } else {
        EXPECT_EQ(reader.ReadPos(), k);
      }
    }
  });
}

TEST(ReadPos, FailureLeavesTheHalvesAlone) {
  Reader reader(kFour, 4);
  reader.Os().FailNth(OsCall::Seek, 1, EBADF);
  std::uint16_t low = 7;
  std::uint16_t high = 9;
  EXPECT_EQ(BufReadPos(reader.get(), &low, &high), EBADF);
  EXPECT_EQ(low, 7);
  EXPECT_EQ(high, 9);
}

// The halves are 3 and 2, so losing either or swapping them (0x00020003) changes the result. The
// offset lies far past the end of the empty file, which a seek allows.
TEST(ReadPos, GivesBothHalves) {
  Reader reader("", 4);
  constexpr std::uint32_t kFar = 0x00030002;
  reader.MoveTo(kFar, Approach::Seeking);
  EXPECT_EQ(reader.ReadPos(), kFar);
}

// The buffer takes the whole 9-byte file on the first read, so the second line is split under the
// new setting from bytes already in memory.
TEST(SetLineEnd, AppliesAtOnceToBlocksAlreadyReading) {
  testing::LineEndGuard lineEnd;
  Reader reader("ab\ncd\r\nef", 9980);
  WordString line;
  SetLineEnd('\n', 0);
  ASSERT_EQ(BufReadLine(reader.get(), line.Bytes, WordStringCapacity), 0);
  EXPECT_EQ(line.View(), "ab");
  SetLineEnd(DefaultLineEndFirst, DefaultLineEndSecond);
  ASSERT_EQ(BufReadLine(reader.get(), line.Bytes, WordStringCapacity), 0);
  EXPECT_EQ(line.View(), "cd");
}

}  // namespace
}  // namespace lexiform
