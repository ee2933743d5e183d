// Skipping forward: BufSkipLines and BufSkipPast, at every capacity.
#include <gtest/gtest.h>

#include <cerrno>
#include <limits>

#include "tests/buffile/navigation_support.h"

namespace lexiform {
namespace {

using testing::Approach;
using testing::ForEachSetting;
using testing::OsCall;
using testing::Reader;
using testing::Terminator;

const std::string& kFour = testing::kFourLines;
const std::string& kTwo = testing::kTwoLines;
const std::string& kLoneCr = testing::kLoneCr;
const std::string& kCrOnly = testing::kCrOnly;
const std::string& kAbc = testing::kNoLineEnd;
const std::string& kEndsInCr = testing::kEndsInCr;
const std::string& kEmpty = testing::kEmpty;
constexpr Terminator kCrLf = Terminator::CrLf;
constexpr Terminator kCr = Terminator::CrAlone;
constexpr std::int32_t kMostNegative = std::numeric_limits<std::int32_t>::min();
// Not a real result: the call never writes it.
constexpr std::int32_t kUnwritten = 12345;

// A count of n means going to the start of line n as counted from the position, so n - 1 line ends
// are passed: 4 from offset 1 stops at 12. linesLeft is then 1.
struct SkipLinesCase {
  const std::string* file;
  Terminator terminator;
  std::uint32_t from;
  std::int32_t lines;
  Status status;
  std::uint32_t at;
  std::int32_t linesLeft;
};

// Used by PrintToString for the trace message; without it a failing case would be shown as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const SkipLinesCase& c) {
  return out << "file \"" << ::testing::PrintToString(*c.file) << "\", "
             << testing::Name(c.terminator) << ", from " << c.from
             << ", lines " << c.lines;
}

// At the end of the file, linesLeft tells how far the skip fell short. Count 6 on four lines
// passes four and leaves 2; count 5 leaves 1 as a successful skip does, so only the status tells
// them apart. Starting at the very end passes none, so a count of 2 stays 2.
const std::vector<SkipLinesCase> kSkipLinesCases = {
    // Nothing is read for 1 and below.
    {&kFour, kCrLf, 1, -1, 0, 1, -1},
    {&kFour, kCrLf, 1, kMostNegative, 0, 1, kMostNegative},
    {&kFour, kCrLf, 1, 1, 0, 1, 1},
    {&kFour, kCrLf, 1, 2, 0, 4, 1},
    {&kFour, kCrLf, 1, 3, 0, 8, 1},
    {&kFour, kCrLf, 1, 4, 0, 12, 1},
    // The unterminated last line counts as one.
    {&kFour, kCrLf, 1, 5, BufStatusEof, 14, 1},
    {&kFour, kCrLf, 1, 6, BufStatusEof, 14, 2},
    {&kFour, kCrLf, 4, 2, 0, 8, 1},
    {&kFour, kCrLf, 0, 2, 0, 4, 1},
    {&kTwo, kCrLf, 0, 2, 0, 4, 1},
    // The line end's LF is no line of its own, even at the file's end.
    {&kTwo, kCrLf, 0, 3, BufStatusEof, 8, 1},
    {&kTwo, kCrLf, 0, 4, BufStatusEof, 8, 2},
    {&kEmpty, kCrLf, 0, 2, BufStatusEof, 0, 2},
    {&kAbc, kCrLf, 0, 2, BufStatusEof, 3, 1},
    {&kAbc, kCrLf, 3, 2, BufStatusEof, 3, 2},
    {&kEndsInCr, kCrLf, 0, 2, BufStatusEof, 3, 1},
    {&kLoneCr, kCrLf, 0, 2, 0, 3, 1},
    {&kLoneCr, kCrLf, 0, 3, 0, 7, 1},
    {&kLoneCr, kCrLf, 0, 4, BufStatusEof, 9, 1},
    // CR alone: the LF is an ordinary byte that begins a line.
    {&kFour, kCr, 0, 2, 0, 3, 1},
    {&kFour, kCr, 0, 3, 0, 7, 1},
    {&kFour, kCr, 0, 5, BufStatusEof, 14, 1},
    {&kTwo, kCr, 0, 3, 0, 7, 1},
    {&kTwo, kCr, 0, 4, BufStatusEof, 8, 1},
    {&kCrOnly, kCr, 0, 3, 0, 4, 1},
    {&kCrOnly, kCr, 0, 4, BufStatusEof, 5, 1},
    // Lines 0 consumes the byte at the read position when LineEnd[1] is
    // not 0, whatever it is, and nothing otherwise.
    {&kFour, kCrLf, 3, 0, 0, 4, 0},
    {&kFour, kCrLf, 0, 0, 0, 1, 0},
    {&kFour, kCrLf, 13, 0, BufStatusEof, 14, 0},
    {&kFour, kCrLf, 14, 0, BufStatusEof, 14, 0},
    {&kFour, kCr, 3, 0, 0, 3, 0},
    {&kFour, kCr, 14, 0, BufStatusEof, 14, 0},
};

TEST(SkipLines, Cases) {
  testing::LineEndGuard lineEnd;
  for (const SkipLinesCase& c : kSkipLinesCases) {
    SCOPED_TRACE(::testing::PrintToString(c));
    // The terminator is global state, set for each case before the reading starts; the guard above
    // is there so later tests do not inherit it.
    testing::Use(c.terminator);
    ForEachSetting([&](std::uint16_t capacity, Approach approach) {
      Reader reader(*c.file, capacity);
      reader.MoveTo(c.from, approach);
      std::int32_t linesLeft = kUnwritten;
      EXPECT_EQ(BufSkipLines(reader.get(), c.lines, &linesLeft), c.status);
      EXPECT_EQ(linesLeft, c.linesLeft);
      EXPECT_EQ(reader.ReadPos(), c.at);
    });
  }
}

TEST(SkipLines, CountsOfOneAndBelowMakeNoCall) {
  Reader reader(kFour, 4);
  // Removes the calls made by opening, so that the count at the end covers the skips alone.
  reader.Os().ClearCalls();
  for (std::int32_t lines : {1, -1, kMostNegative}) {
    std::int32_t linesLeft = kUnwritten;
    EXPECT_EQ(BufSkipLines(reader.get(), lines, &linesLeft), 0);
    // The count comes back as given, not decremented; for the most negative value a decrement
    // would overflow.
    EXPECT_EQ(linesLeft, lines);
  }
  EXPECT_EQ(reader.Os().CallCount(), 0u);
}

// The first 4 bytes hold one line end and two are needed, so a second read is forced. linesLeft
// must be written even on failure, but its value is left open.
TEST(SkipLines, RefillFailureComesBackWithItsCode) {
  Reader reader(kFour, 4);
  reader.Os().FailNth(OsCall::Read, 2, EIO);
  std::int32_t linesLeft = kUnwritten;
  EXPECT_EQ(BufSkipLines(reader.get(), 3, &linesLeft), EIO);
  EXPECT_NE(linesLeft, kUnwritten);
}

struct SkipPastCase {
  std::uint32_t from;
  std::uint8_t byte;
  Status status;
  std::uint32_t at;
};

// The search starts with the byte at the read position and stops one past the match: from 2, CR is
// found at 2 and leaves 3. Bytes behind are not seen, so looking for a from offset 1 runs to the
// end at 14.
TEST(SkipPast, Cases) {
  const std::vector<SkipPastCase> cases = {
      {0, '\n', 0, 4},
      {2, '\r', 0, 3},
      {4, '\n', 0, 8},
      {0, 'h', 0, 14},
      {0, 'z', BufStatusEof, 14},
      {1, 'a', BufStatusEof, 14},
      {14, 'a', BufStatusEof, 14},
  };
  for (const SkipPastCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << c.from << ", byte "
                                      << static_cast<int>(c.byte));
    ForEachSetting([&](std::uint16_t capacity, Approach approach) {
      Reader reader(kFour, capacity);
      reader.MoveTo(c.from, approach);
      EXPECT_EQ(BufSkipPast(reader.get(), c.byte), c.status);
      EXPECT_EQ(reader.ReadPos(), c.at);
    });
  }
}

// No z is in the file, so the search must refill; the failed read has to give EIO and not look
// like the end of the file.
TEST(SkipPast, RefillFailureComesBackWithItsCode) {
  Reader reader(kFour, 4);
  reader.Os().FailNth(OsCall::Read, 2, EIO);
  EXPECT_EQ(BufSkipPast(reader.get(), 'z'), EIO);
}

}  // namespace
}  // namespace lexiform
