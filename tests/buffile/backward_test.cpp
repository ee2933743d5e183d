// Reading backwards: BufGetPrevChar, BufRewind, BufBackOverLineEnd and
// BufLinesBack, at every capacity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "tests/buffile/navigation_support.h"

namespace lexiform {
namespace {

using testing::Approach;
using testing::FakeOs;
using testing::ForEachSetting;
using testing::OsCall;
using testing::Reader;
using testing::Terminator;

std::string Reversed(std::string text) {
  std::reverse(text.begin(), text.end());
  return text;
}

// Steps back until a status other than 0, which it keeps in `last`.
std::string StepBackToStart(FileBlock* block, Status* last) {
  std::string out;
  std::uint8_t byte = 0;
  while ((*last = BufGetPrevChar(block, &byte)) == 0) {
    out.push_back(static_cast<char>(byte));
  }
  return out;
}

// Any nonzero status ends the loop and is not passed on, so callers compare the text: a read that
// fails early shows up as a string that is too short.
std::string ReadToEnd(FileBlock* block) {
  std::string out;
  std::uint8_t byte = 0;
  while (BufGetChar(block, &byte) == 0) out.push_back(static_cast<char>(byte));
  return out;
}

// A step back delivers the byte before the read position and leaves the position on it: from 5 it
// gives the byte at 4, and the next four steps give those at 3 down to 0.
TEST(GetPrevChar, StepsBackToTheStartAndStaysThere) {
  ForEachSetting([](std::uint16_t capacity, Approach approach) {
    Reader reader(testing::kFourLines, capacity);
    reader.MoveTo(5, approach);
    std::uint8_t byte = 0;
    ASSERT_EQ(BufGetPrevChar(reader.get(), &byte), 0);
    EXPECT_EQ(byte, 'c');
    EXPECT_EQ(reader.ReadPos(), 4u);
    Status last = 0;
    EXPECT_EQ(StepBackToStart(reader.get(), &last), "\n\rba");
    EXPECT_EQ(last, BufStatusBof);
    EXPECT_EQ(reader.ReadPos(), 0u);
    // The marker shows that a call answered with BufStatusBof does not write to its output.
    byte = 'q';
    EXPECT_EQ(BufGetPrevChar(reader.get(), &byte), BufStatusBof);
    EXPECT_EQ(byte, 'q');
    EXPECT_EQ(reader.ReadPos(), 0u);
    // Reading forward afterwards must start with the first byte, so hitting the start repeatedly
    // has not upset the buffer.
    ASSERT_EQ(BufGetChar(reader.get(), &byte), 0);
    EXPECT_EQ(byte, 'a');
  });
}

// An empty file and a full one must answer alike: the status depends on the read position, not on
// whether there are bytes ahead.
TEST(GetPrevChar, DirectlyAfterOpenIsTheStart) {
  for (const std::string& content : {testing::kEmpty, testing::kFourLines}) {
    Reader reader(content, 4);
    std::uint8_t byte = 0;
    EXPECT_EQ(BufGetPrevChar(reader.get(), &byte), BufStatusBof);
    EXPECT_EQ(reader.ReadPos(), 0u);
  }
}

TEST(GetPrevChar, WholeFileBackwardsFromItsEnd) {
  std::string longer;
  // 37 is odd, so the 100 values differ from each other even when cut to a byte; a byte that is
  // lost, repeated or out of place cannot go unnoticed.
  for (int i = 0; i < 100; ++i) longer.push_back(static_cast<char>(i * 37 + 1));
  for (const std::string& content : {testing::kFourLines, longer}) {
    ForEachSetting([&](std::uint16_t capacity, Approach approach) {
      Reader reader(content, capacity);
      // Reading on until a status stops it means the end of the file has been met before the first
      // step back. The other branch arrives at the same position without that last, unsuccessful
      // read.
      if (approach == Approach::Reading) {
        ASSERT_EQ(ReadToEnd(reader.get()), content);
      } else {
        reader.MoveTo(static_cast<std::uint32_t>(content.size()), approach);
      }
      Status last = 0;
      EXPECT_EQ(StepBackToStart(reader.get(), &last), Reversed(content));
      EXPECT_EQ(last, BufStatusBof);
      std::uint8_t byte = 0;
      ASSERT_EQ(BufGetChar(reader.get(), &byte), 0);
      EXPECT_EQ(byte, static_cast<std::uint8_t>(content[0]));
    });
  }
}

TEST(GetPrevChar, BytesBeforeAShortBufferStartAreDeliveredToo) {
  // BufSeekRead to an offset below the capacity makes a buffer with less
  // than a whole capacity before it. Whether the buffer was loaded first or
  // not, and however far the steps go back, every earlier byte comes out
  // in reverse and forward reading then goes on without a gap or a
  // repeated byte.
  const std::string& content = testing::kFourLines;
  const std::uint32_t size = static_cast<std::uint32_t>(content.size());
  for (std::uint16_t capacity : testing::TestCapacities()) {
    // Staying below both the capacity and the file size keeps the start inside the file with less
    // than a full buffer before it; for capacity 4 the starts are 1, 2 and 3.
    for (std::uint32_t start = 1; start < std::min<std::uint32_t>(capacity, size);
         ++start) {
      // With 0 the step back comes straight after the seek; with 1 a byte has been read first, so
      // a buffer has been loaded. As start is below the size, `from` is at most the size.
      for (std::uint32_t readFirst : {0u, 1u}) {
        const std::uint32_t from = start + readFirst;
        for (std::uint32_t steps = 1; steps <= from; ++steps) {
          SCOPED_TRACE(::testing::Message()
                       << "capacity " << capacity << ", start " << start
                       << ", read " << readFirst << ", steps " << steps);
          Reader reader(content, capacity);
          reader.MoveTo(start, Approach::Seeking);
          reader.MoveTo(readFirst, Approach::Reading);
          std::string delivered;
          std::uint8_t byte = 0;
          for (std::uint32_t i = 0; i < steps; ++i) {
            ASSERT_EQ(BufGetPrevChar(reader.get(), &byte), 0);
            delivered.push_back(static_cast<char>(byte));
          }
          // For from 3 and steps 2 the bytes at 2 and 1 were delivered, which is substr(1, 2)
          // turned round.
          EXPECT_EQ(delivered, Reversed(content.substr(from - steps, steps)));
          EXPECT_EQ(reader.ReadPos(), from - steps);
          // Once every earlier byte is out, one more step is tried; the forward read below then
          // also shows that this refused step changed nothing.
          if (steps == from) {
            EXPECT_EQ(BufGetPrevChar(reader.get(), &byte), BufStatusBof);
          }
          EXPECT_EQ(ReadToEnd(reader.get()), content.substr(from - steps));
        }
      }
    }
  }
}

// A seek may leave the position beyond the end, where there is no byte just before it. The step
// must then land on the last real byte: with 14 bytes, going back from 15 ends at 13, not at 14.
TEST(GetPrevChar, PastTheEndStepsBackToTheLastByte) {
  for (std::uint16_t capacity : testing::TestCapacities()) {
    SCOPED_TRACE(capacity);
    const std::uint32_t size = static_cast<std::uint32_t>(testing::kFourLines.size());
    // Just past the end, one capacity past it, and over three capacities past it, so that the
    // distance to make up is also larger than one buffer.
    for (std::uint32_t beyond : {size + 1, size + capacity, size + 3u * capacity + 1}) {
      Reader reader(testing::kFourLines, capacity);
      reader.MoveTo(beyond, Approach::Seeking);
      std::uint8_t byte = 0;
      ASSERT_EQ(BufGetPrevChar(reader.get(), &byte), 0) << beyond;
      EXPECT_EQ(byte, 'h');
      EXPECT_EQ(reader.ReadPos(), size - 1);
      EXPECT_EQ(ReadToEnd(reader.get()), "h");
    }
    // With no last byte to fall back on, the answer is BufStatusBof and the position drops from
    // far beyond the end to 0.
    Reader empty(testing::kEmpty, capacity);
    empty.MoveTo(3u * capacity + 2, Approach::Seeking);
    std::uint8_t byte = 0;
    EXPECT_EQ(BufGetPrevChar(empty.get(), &byte), BufStatusBof);
    EXPECT_EQ(empty.ReadPos(), 0u);
  }
}

TEST(GetPrevChar, InsideTheBufferMakesNoCallAndCrossingLoadsOneCapacity) {
  Reader reader(testing::kFourLines, 4);
  reader.MoveTo(10, Approach::Reading);  // buffer holds 8..11
  // Forgets the calls that filled the buffer, so the counts below belong to the steps back alone.
  reader.Os().ClearCalls();
  std::uint8_t byte = 0;
  ASSERT_EQ(BufGetPrevChar(reader.get(), &byte), 0);
  ASSERT_EQ(BufGetPrevChar(reader.get(), &byte), 0);
  // The two steps went from 10 to 8, the first byte buffered. The next one needs the byte at 7 and
  // has to load.
  EXPECT_EQ(reader.Os().CallCount(), 0u);
  ASSERT_EQ(BufGetPrevChar(reader.get(), &byte), 0);
  EXPECT_EQ(byte, '\n');
  ASSERT_EQ(reader.Os().CountOf(OsCall::Read), 1u);
  for (const auto& call : reader.Os().Calls()) {
    if (call.Call == OsCall::Read) {
      EXPECT_EQ(call.Amount, 4u);
    }
  }
  // The load in the middle of the file came back full, so it must not be taken for the end.
  EXPECT_EQ(reader->AtEof, 0);
}

TEST(GetPrevChar, FailedMoveOrRefillLeavesNothingBuffered) {
  struct Fault {
    OsCall call;
    Status error;
  };
  // Loading earlier bytes takes a move and then a read; each is made to fail in turn, with its own
  // error so that the status tells which one came back.
  for (Fault fault : {Fault{OsCall::Seek, EINVAL}, Fault{OsCall::Read, EIO}}) {
    // A whole capacity back, and a buffer starting below the capacity.
    for (std::uint32_t start : {8u, 2u}) {
      SCOPED_TRACE(start);
      Reader reader(testing::kFourLines, 4);
      reader.MoveTo(start, Approach::Seeking);
      reader.Os().ClearCalls();
      reader.Os().FailNth(fault.call, 1, fault.error);
      std::uint8_t byte = 'q';
      EXPECT_EQ(BufGetPrevChar(reader.get(), &byte), fault.error);
      // As at the start of the file, a step that fails must not touch the caller's byte.
      EXPECT_EQ(byte, 'q');
      // Position at the header with both counts at 0 is an empty buffer. Had the old counts
      // survived, a later read could hand out bytes that no longer match the file position.
      EXPECT_EQ(reader->Pos, FileBlockHeaderSize);
      EXPECT_EQ(reader->DataCount, 0);
      EXPECT_EQ(reader->Remaining, 0);
      // The fault hits one call only, so an absolute seek must bring the block back into full use.
      ASSERT_EQ(BufSeekRead(reader.get(), SeekFromStart, 6, 0), 0);
      EXPECT_EQ(ReadToEnd(reader.get()), testing::kFourLines.substr(6));
    }
  }
}

TEST(Rewind, WithTheStartBufferedMakesNoCall) {
  // Three bytes read leave the first buffer in place even at capacity 4, so in both cases the
  // rewind has only to move within it.
  for (std::uint16_t capacity : {std::uint16_t{4}, std::uint16_t{9980}}) {
    SCOPED_TRACE(capacity);
    Reader reader(testing::kFourLines, capacity);
    reader.MoveTo(3, Approach::Reading);
    reader.Os().ClearCalls();
    ASSERT_EQ(BufRewind(reader.get()), 0);
    EXPECT_EQ(reader.Os().CallCount(), 0u);
    EXPECT_EQ(reader.ReadPos(), 0u);
    EXPECT_EQ(ReadToEnd(reader.get()), testing::kFourLines);
  }
  // Also from the end of a file that fits in one buffer, with AtEof kept.
  Reader reader(testing::kFourLines, 9980);
  ASSERT_EQ(ReadToEnd(reader.get()), testing::kFourLines);
  reader.Os().ClearCalls();
  ASSERT_EQ(BufRewind(reader.get()), 0);
  EXPECT_EQ(ReadToEnd(reader.get()), testing::kFourLines);
  // The count covers the rewind and the whole second reading, its end included: the end of the
  // file must be known without asking the system again.
  EXPECT_EQ(reader.Os().CallCount(), 0u);
}

TEST(Rewind, OtherwiseTheNextReadRefillsFromTheStart) {
  ForEachSetting([](std::uint16_t capacity, Approach approach) {
    Reader reader(testing::kFourLines, capacity);
    // One byte past the first buffer, so that at small capacities the start is no longer held;
    // capacity 4 gives 5. Larger capacities are held to 14, the length of the file.
    reader.MoveTo(std::min<std::uint32_t>(capacity + 1u, 14), approach);
    ASSERT_EQ(BufRewind(reader.get()), 0);
    EXPECT_EQ(reader.ReadPos(), 0u);
    EXPECT_EQ(ReadToEnd(reader.get()), testing::kFourLines);
  });
}

TEST(Rewind, FailuresComeBackUnchanged) {
  Reader reader(testing::kFourLines, 4);
  reader.MoveTo(6, Approach::Reading);
  reader.Os().ClearCalls();
  reader.Os().FailNth(OsCall::Seek, 1, ESPIPE);
  EXPECT_EQ(BufRewind(reader.get()), ESPIPE);
  // A second rewind tries the move again.
  ASSERT_EQ(BufRewind(reader.get()), 0);
  // The failed move and its repetition. A rewind that marked the block as rewound before the move
  // succeeded would make only one.
  EXPECT_EQ(reader.Os().CountOf(OsCall::Seek), 2u);
  // The rewind itself does not read, so this fault waits for the refill and comes out of
  // BufGetChar. The reading after it must still begin at the first byte.
  reader.Os().FailNth(OsCall::Read, 1, EIO);
  std::uint8_t byte = 0;
  EXPECT_EQ(BufGetChar(reader.get(), &byte), EIO);
  EXPECT_EQ(ReadToEnd(reader.get()), testing::kFourLines);
}

// A case on one of the small files: `from` is the read position before
// the call, `at` the one after.
struct BackCase {
  const std::string* file;
  Terminator terminator;
  std::uint32_t from;
  std::uint32_t lines;  // BufLinesBack only
  Status status;
  std::uint32_t at;
};

// PrintToString writes the file's text with escapes, so carriage returns and line feeds can be
// read in a failure message.
std::ostream& operator<<(std::ostream& out, const BackCase& c) {
  return out << "file \"" << ::testing::PrintToString(*c.file) << "\", "
             << testing::Name(c.terminator) << ", from " << c.from
             << ", lines " << c.lines;
}

// Runs each case at every setting and checks both the status and the position left behind, since
// some calls move even when their status is not 0. `operation` is given the block and the case's
// line count.
template <typename Operation>
void RunBackCases(const std::vector<BackCase>& cases, Operation operation) {
  testing::LineEndGuard lineEnd;
  for (const BackCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c));
    // The terminator is set apart from any reader, so it has to be in place before the operation
    // runs; each setting then gets a fresh reader and inherits no buffer.
    testing::Use(c.terminator);
    ForEachSetting([&](std::uint16_t capacity, Approach approach) {
      Reader reader(*c.file, capacity);
      reader.MoveTo(c.from, approach);
      EXPECT_EQ(operation(reader.get(), c.lines), c.status);
      EXPECT_EQ(reader.ReadPos(), c.at);
    });
  }
}

const std::string& kFour = testing::kFourLines;
const std::string& kLoneCr = testing::kLoneCr;
const std::string& kCrOnly = testing::kCrOnly;
const std::string& kLf = testing::kLfAfterLetter;
constexpr Terminator kCrLf = Terminator::CrLf;
constexpr Terminator kCr = Terminator::CrAlone;
// A line count that would turn negative if it were held in a signed 32-bit number.
constexpr std::uint32_t kTopBit = 0x80000000u;
// The low 16 bits are all zero, so a count cut to 16 bits would become 0 and ask for something
// quite different.
constexpr std::uint32_t kBeyond16Bits = 65536;

// BufStatusEof here means that no line end stood before the position, yet the position has still
// moved. A letter costs one step, from 5 to 4. A line feed after a letter costs two in CrLf mode,
// from 3 to 1, because the byte before it is looked at as well; with CrAlone the line feed is an
// ordinary byte and the position stops at 2.
TEST(BackOverLineEnd, Cases) {
  RunBackCases(
      {
          {&kFour, kCrLf, 4, 0, 0, 2},               // over CR LF
          {&kFour, kCrLf, 3, 0, 0, 2},               // over the CR alone
          {&kFour, kCrLf, 5, 0, BufStatusEof, 4},    // a letter
          {&kFour, kCrLf, 0, 0, BufStatusBof, 0},
          {&kLf, kCrLf, 3, 0, BufStatusEof, 1},      // LF after a letter
          {&kLoneCr, kCrLf, 3, 0, 0, 2},
          {&kFour, kCr, 4, 0, BufStatusEof, 3},      // LF is a letter here
          {&kFour, kCr, 3, 0, 0, 2},
          {&kLf, kCr, 3, 0, BufStatusEof, 2},
      },
      [](FileBlock* block, std::uint32_t) { return BufBackOverLineEnd(block); });
}

// In CrLf mode the lines of kFour start at 0, 4, 8 and 12. From 9, a count of 1 goes to the start
// of the same line, 8, and 2 goes to 4; from 8, already a line start, 1 goes to 4. A count that
// uses up the line ends before the position gives BufStatusBof at 0.
TEST(LinesBack, Cases) {
  // A count of 0 looks forward instead: from 9 it finds the next line start, 12, from 8 it stays
  // put, and from 13, with no line end left, it runs to 14 with BufStatusEof. With CrAlone the
  // line feed opens the next line, so the starts move to 3, 7 and 11, and 8 is no longer one of
  // them.
  RunBackCases(
      {
          {&kFour, kCrLf, 9, 0, 0, 12},
          {&kFour, kCrLf, 9, 1, 0, 8},
          {&kFour, kCrLf, 9, 2, 0, 4},
          {&kFour, kCrLf, 9, 3, BufStatusBof, 0},
          {&kFour, kCrLf, 8, 0, 0, 8},
          {&kFour, kCrLf, 8, 1, 0, 4},
          {&kFour, kCrLf, 8, 2, BufStatusBof, 0},
          {&kFour, kCrLf, 13, 0, BufStatusEof, 14},
          {&kFour, kCrLf, 13, 1, 0, 12},
          {&kFour, kCrLf, 14, 1, 0, 12},
          {&kFour, kCrLf, 0, 0, BufStatusBof, 0},
          {&kFour, kCrLf, 0, 1, BufStatusBof, 0},
          {&kFour, kCrLf, 0, kTopBit, BufStatusBof, 0},
          {&kLoneCr, kCrLf, 8, 1, 0, 7},
          {&kLoneCr, kCrLf, 8, 2, 0, 3},
          {&kLoneCr, kCrLf, 8, 0, BufStatusEof, 9},
          {&kFour, kCr, 9, 1, 0, 7},
          {&kFour, kCr, 9, 0, 0, 11},
          {&kFour, kCr, 9, 2, 0, 3},
          {&kFour, kCr, 9, 3, BufStatusBof, 0},
          {&kFour, kCr, 8, 0, 0, 11},
          {&kFour, kCr, 8, 1, 0, 7},
          {&kCrOnly, kCr, 5, 1, 0, 4},
          {&kCrOnly, kCr, 5, 2, 0, 2},
      },
      [](FileBlock* block, std::uint32_t lines) {
        return BufLinesBack(block, lines);
      });
}

TEST(LinesBack, HugeCountsFromAnywhereReachTheStart) {
  std::vector<BackCase> cases;
  // The largest value is there too because adding one to it wraps to 0.
  for (std::uint32_t lines : {kBeyond16Bits, kTopBit, std::numeric_limits<std::uint32_t>::max()}) {
    // Includes the position at the end of the file, giving 15 positions for each of the three
    // counts.
    for (std::uint32_t from = 0; from <= kFour.size(); ++from) {
      cases.push_back({&kFour, kCrLf, from, lines, BufStatusBof, 0});
    }
  }
  RunBackCases(cases, [](FileBlock* block, std::uint32_t lines) {
    return BufLinesBack(block, lines);
  });
}

}  // namespace
}  // namespace lexiform
