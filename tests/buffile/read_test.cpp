// Refilling, byte reading and repositioning of a block being read.
#include <gtest/gtest.h>

#include "buffile/file_block.h"
#include "tests/support/fake_os.h"
#include "tests/support/test_block.h"

namespace lexiform {
namespace {

using testing::FakeOs;
using testing::OsCall;
using testing::TestBlock;

// Reads until the first status other than 0 and leaves it in last, so the caller can tell the end
// from an error; bytes read before it are still returned.
std::string ReadAllBytes(FileBlock* block, Status* last) {
  std::string out;
  std::uint8_t byte = 0;
  while ((*last = BufGetChar(block, &byte)) == 0) out.push_back(static_cast<char>(byte));
  return out;
}

TEST(Read, BytesComeOutInOrderAtEveryCapacity) {
  std::string content;
  // Multiplying by 13 modulo 256 gives 100 different values, so a lost or repeated byte shows.
  // NUL, CR and 0x1A come first (0, 13, 26), and byte reading must hand them out unchanged.
  for (int i = 0; i < 100; ++i) content.push_back(static_cast<char>(i * 13));
  for (std::uint16_t capacity : testing::TestCapacities()) {
    SCOPED_TRACE(capacity);
    FakeOs os;
    os.SetFile("f", content);
    TestBlock block(capacity);
    ASSERT_EQ(testing::OpenBlock(block, "f", 0), 0);
    Status last = 0;
    EXPECT_EQ(ReadAllBytes(block.get(), &last), content);
    EXPECT_EQ(last, BufStatusEof);
    EXPECT_EQ(block->AtEof, 1);
    // At end: -1 every time, with no call.
    std::size_t calls = os.CallCount();
    std::uint8_t byte = 0;
    EXPECT_EQ(BufGetChar(block.get(), &byte), BufStatusEof);
    EXPECT_EQ(BufFill(block.get()), BufStatusEof);
    EXPECT_EQ(os.CallCount(), calls);
  }
}

// Two full reads of 4 give no sign of the end; only a third, returning 0 bytes, does. That empty
// refill still moves BufferStart on to 8.
TEST(Read, LengthMultipleOfCapacityEndsWithAnEmptyRefill) {
  FakeOs os;
  os.SetFile("f", "abcdefgh");
  TestBlock block(4);
  ASSERT_EQ(testing::OpenBlock(block, "f", 0), 0);
  Status last = 0;
  EXPECT_EQ(ReadAllBytes(block.get(), &last), "abcdefgh");
  EXPECT_EQ(last, BufStatusEof);
  EXPECT_EQ(os.CountOf(OsCall::Read), 3u);
  EXPECT_EQ(block->DataCount, 0);
  EXPECT_EQ(block->BufferStart, 8u);
}

// At capacity 1 the byte b fills the whole buffer. Stepping back works because the buffer is not
// refilled until another byte is asked for.
TEST(Read, UngetStepsBackOverTheByteJustRead) {
  FakeOs os;
  os.SetFile("f", "abc");
  TestBlock block(1);
  ASSERT_EQ(testing::OpenBlock(block, "f", 0), 0);
  std::uint8_t byte = 0;
  ASSERT_EQ(BufGetChar(block.get(), &byte), 0);
  ASSERT_EQ(BufGetChar(block.get(), &byte), 0);
  BufUngetChar(block.get());
  ASSERT_EQ(BufGetChar(block.get(), &byte), 0);
  EXPECT_EQ(byte, 'b');
}

// Fails first the seek and then the read of the first refill. The byte q must survive both, and
// the third try must still give a, so a failure loses no position.
TEST(Read, FailedRefillLeavesNothingAndIsRetried) {
  FakeOs os;
  os.SetFile("f", "abcdef");
  TestBlock block(4);
  ASSERT_EQ(testing::OpenBlock(block, "f", 0), 0);
  os.FailNth(OsCall::Seek, 1, EBADF);
  std::uint8_t byte = 'q';
  EXPECT_EQ(BufGetChar(block.get(), &byte), EBADF);
  EXPECT_EQ(byte, 'q');
  os.FailNth(OsCall::Read, 1, EIO);
  EXPECT_EQ(BufGetChar(block.get(), &byte), EIO);
  EXPECT_EQ(block->Pos, FileBlockHeaderSize);
  EXPECT_EQ(block->DataCount, 0);
  EXPECT_EQ(block->Remaining, 0);
  EXPECT_EQ(block->AtEof, 0);
  ASSERT_EQ(BufGetChar(block.get(), &byte), 0);
  EXPECT_EQ(byte, 'a');
}

// After a is read, b, c and d are still waiting; calling BufFill directly discards them and loads
// from offset 4.
TEST(Read, DirectFillDropsWhatWasLeft) {
  FakeOs os;
  os.SetFile("f", "abcdefgh");
  TestBlock block(4);
  ASSERT_EQ(testing::OpenBlock(block, "f", 0), 0);
  std::uint8_t byte = 0;
  ASSERT_EQ(BufGetChar(block.get(), &byte), 0);
  ASSERT_EQ(BufFill(block.get()), 0);
  EXPECT_EQ(block->BufferStart, 4u);
  ASSERT_EQ(BufGetChar(block.get(), &byte), 0);
  EXPECT_EQ(byte, 'e');
}

TEST(SeekRead, InsideTheBufferMakesNoCall) {
  FakeOs os;
  os.SetFile("f", "abcdefghij");
  TestBlock block(4);
  ASSERT_EQ(testing::OpenBlock(block, "f", 0), 0);
  std::uint8_t byte = 0;
  for (int i = 0; i < 6; ++i) ASSERT_EQ(BufGetChar(block.get(), &byte), 0);
  // Buffer holds efgh (4..7).
  std::size_t calls = os.CallCount();
  // Offset 8 is one past the buffered bytes and still counts as inside: it leaves the buffer used
  // up but in place.
  for (std::uint16_t target : {4, 7, 8}) {
    ASSERT_EQ(BufSeekRead(block.get(), 0, target, 0), 0);
    EXPECT_EQ(os.CallCount(), calls) << target;
  }
  // Offset 5 is index 1 of the span that starts at 4, hence f.
  ASSERT_EQ(BufSeekRead(block.get(), 0, 5, 0), 0);
  ASSERT_EQ(BufGetChar(block.get(), &byte), 0);
  EXPECT_EQ(byte, 'f');
}

TEST(SeekRead, ToTheEndOfTheLastBufferGivesEof) {
  FakeOs os;
  os.SetFile("f", "abcdef");
  TestBlock block(4);
  ASSERT_EQ(testing::OpenBlock(block, "f", 0), 0);
  std::uint8_t byte = 0;
  for (int i = 0; i < 5; ++i) ASSERT_EQ(BufGetChar(block.get(), &byte), 0);
  // The second refill got 2 bytes of 4, which already marks the end although f is still unread.
  // AtEof therefore speaks of the file, not of the bytes left in the buffer.
  ASSERT_EQ(block->AtEof, 1);
  std::size_t calls = os.CallCount();
  ASSERT_EQ(BufSeekRead(block.get(), 0, 6, 0), 0);
  EXPECT_EQ(BufGetChar(block.get(), &byte), BufStatusEof);
  EXPECT_EQ(os.CallCount(), calls);
  // Back inside the span from at-end, with AtEof still set.
  ASSERT_EQ(BufSeekRead(block.get(), 0, 4, 0), 0);
  ASSERT_EQ(BufGetChar(block.get(), &byte), 0);
  EXPECT_EQ(byte, 'e');
}

TEST(SeekRead, OutsideTheBufferRefillsFromTheTarget) {
  FakeOs os;
  os.SetFile("f", "abcdefghij");
  TestBlock block(4);
  ASSERT_EQ(testing::OpenBlock(block, "f", 0), 0);
  std::uint8_t byte = 0;
  ASSERT_EQ(BufGetChar(block.get(), &byte), 0);
  ASSERT_EQ(BufSeekRead(block.get(), 0, 9, 0), 0);
  // The seek only sets where the next refill starts; nothing is loaded until a byte is asked for.
  EXPECT_EQ(block->BufferStart, 9u);
  EXPECT_EQ(block->Remaining, 0);
  ASSERT_EQ(BufGetChar(block.get(), &byte), 0);
  EXPECT_EQ(byte, 'j');
  // Method 1 moves from the operating system's position, past the buffer.
  ASSERT_EQ(BufSeekRead(block.get(), 0, 0, 0), 0);
  ASSERT_EQ(BufGetChar(block.get(), &byte), 0);  // buffer abcd, os at 4
  // The move counts from 4, not from the reader's own offset 1: 4 + 2 = 6 gives g, where 1 + 2
  // would have given d.
  ASSERT_EQ(BufSeekRead(block.get(), 1, 2, 0), 0);
  EXPECT_EQ(block->BufferStart, 6u);
  ASSERT_EQ(BufGetChar(block.get(), &byte), 0);
  EXPECT_EQ(byte, 'g');
}

// The different codes show that each failure is passed on as it is, not as a fixed code or the one
// before.
TEST(SeekRead, FailuresComeBackUnchanged) {
  FakeOs os;
  os.SetFile("f", "abcdefghij");
  TestBlock block(4);
  ASSERT_EQ(testing::OpenBlock(block, "f", 0), 0);
  os.FailNth(OsCall::Seek, 1, EINVAL);
  EXPECT_EQ(BufSeekRead(block.get(), 0, 8, 0), EINVAL);
  os.FailNth(OsCall::Seek, 3, ESPIPE);
  EXPECT_EQ(BufSeekRead(block.get(), 0, 8, 0), ESPIPE);
}

}  // namespace
}  // namespace lexiform
