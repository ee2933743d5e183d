// The writing rules of a FileBlock, checked through the counting fake.
#include <gtest/gtest.h>

#include <algorithm>

#include "buffile/file_block.h"
#include "tests/support/fake_os.h"
#include "tests/support/test_block.h"

namespace lexiform {
namespace {

using testing::Bytes;
using testing::FakeOs;
using testing::OsCall;
using testing::TestBlock;

// Mode 1 plus the 4 that makes the open create the file. Mode 1 alone opens an existing file and
// leaves Remaining at 0 instead of the whole capacity.
constexpr std::uint8_t kCreateWrite = 5;

class WriteTest : public ::testing::Test {
 protected:
  void Create(std::uint16_t capacity) {
    block_ = std::make_unique<TestBlock>(capacity);
    ASSERT_EQ(testing::OpenBlock(*block_, "out", kCreateWrite), 0);
    // Forgets the calls made by the open, so call 1 in a test is the first one its own steps
    // cause.
    os_.ClearCalls();
  }
  FileBlock* Block() { return block_->get(); }
  std::string File() { return testing::ToString(os_.File("out")); }

  // Declared before block_ and so destroyed after it: the block never outlives the fake it writes
  // to.
  FakeOs os_;
  std::unique_ptr<TestBlock> block_;
};

// After "abc", 5 of the 8 bytes are free. Five more would just fit, yet only a write shorter than
// Remaining is copied without a flush, so "abc" goes out first and "defgh" starts the emptied
// buffer, leaving 8 - 5 = 3.
TEST_F(WriteTest, WriteEqualToRemainingFlushesFirst) {
  Create(8);
  ASSERT_EQ(BufWrite(Block(), "abc", 3, 0), 0);
  EXPECT_EQ(Block()->Remaining, 5);
  ASSERT_EQ(BufWrite(Block(), "defgh", 5, 0), 0);
  EXPECT_EQ(File(), "abc");
  EXPECT_EQ(Block()->Pos, FileBlockHeaderSize + 5);
  EXPECT_EQ(Block()->Remaining, 3);
}

TEST_F(WriteTest, WriteOneLessThanRemainingCopiesOnly) {
  Create(8);
  ASSERT_EQ(BufWrite(Block(), "abc", 3, 0), 0);
  ASSERT_EQ(BufWrite(Block(), "defg", 4, 0), 0);
  EXPECT_EQ(os_.CallCount(), 0u);
  EXPECT_EQ(Block()->Remaining, 1);
  ASSERT_EQ(BufFlush(Block()), 0);
  EXPECT_EQ(File(), "abcdefg");
}

TEST_F(WriteTest, WriteOfWholeCapacityGoesStraightOut) {
  Create(8);
  ASSERT_EQ(BufWrite(Block(), "xy", 2, 0), 0);
  ASSERT_EQ(BufWrite(Block(), "12345678", 8, AppendLineEnd), 0);
  // The pending bytes, then the block in one uncopied write.
  ASSERT_EQ(os_.CountOf(OsCall::Write), 2u);
  // Calls() is indexed from 0, so this is the second call, whereas FailCall and ShortWriteAt count
  // from 1.
  EXPECT_EQ(os_.Calls()[1].Amount, 8u);
  EXPECT_EQ(File(), "xy12345678");
  // The line end waits in the emptied buffer.
  EXPECT_EQ(Block()->Pos, FileBlockHeaderSize + 2);
  ASSERT_EQ(BufFlush(Block()), 0);
  EXPECT_EQ(File(), "xy12345678\r\n");
}

TEST_F(WriteTest, LineEndChoices) {
  testing::LineEndGuard restore;
  Create(16);
  ASSERT_EQ(BufWrite(Block(), "a", 1, 2), 0);  // only 1 appends
  ASSERT_EQ(BufWrite(Block(), "b", 1, AppendLineEnd), 0);
  // A zero second byte cuts the line end to its first, so "c" is followed by \r alone.
  LineEnd[1] = 0;
  ASSERT_EQ(BufWrite(Block(), "c", 1, AppendLineEnd), 0);
  ASSERT_EQ(BufPutChar(Block(), 'd'), 0);
  ASSERT_EQ(BufClose(Block()), 0);
  EXPECT_EQ(File(), "ab\r\nc\rd");
}

// A flush that fails or falls short leaves Pos and Remaining as they were. The caller can retry
// without losing data, at the price of writing again what a short write had already put out.
TEST_F(WriteTest, FailedOrShortFlushKeepsEveryPendingByte) {
  Create(8);
  ASSERT_EQ(BufWrite(Block(), "abcde", 5, 0), 0);
  os_.FailCall(1, ENOSPC);
  EXPECT_EQ(BufFlush(Block()), ENOSPC);
  EXPECT_EQ(Block()->Pos, FileBlockHeaderSize + 5);
  EXPECT_EQ(Block()->Remaining, 3);
  os_.ShortWriteAt(2, 2);
  EXPECT_EQ(BufFlush(Block()), BufStatusShortWrite);
  EXPECT_EQ(Block()->Pos, FileBlockHeaderSize + 5);
  // A failed flush inside BufWrite takes nothing from the source.
  os_.FailCall(3, EIO);
  // Three bytes equal the 3 still free, so a flush has to come first; it is call 3 and fails
  // before anything is copied.
  EXPECT_EQ(BufWrite(Block(), "zzz", 3, 0), EIO);
  EXPECT_EQ(Block()->Pos, FileBlockHeaderSize + 5);
  os_.ClearFaults();
  // BufSeek flushes before it moves, so the five bytes land at offset 2, behind the "ab".
  ASSERT_EQ(BufSeek(Block(), 0, 0, 0), 0);
  // The short write left "ab"; the later flush handed all five over again.
  EXPECT_EQ(File(), "ababcde");
}

TEST_F(WriteTest, FailedDirectWriteReportsAndPutCharFailsWithoutStoring) {
  Create(4);
  os_.FailCall(1, EFBIG);
  // Six bytes exceed the capacity of 4 and nothing is pending, so no flush call is made and the
  // direct write itself is call 1.
  EXPECT_EQ(BufWrite(Block(), "abcdef", 6, 0), EFBIG);
  os_.ShortWriteAt(2, 3);
  EXPECT_EQ(BufWrite(Block(), "abcdef", 6, 0), BufStatusShortWrite);
  os_.ClearFaults();
  ASSERT_EQ(BufWrite(Block(), "wxyz", 4, 0), 0);  // straight out
  ASSERT_EQ(BufWrite(Block(), "123", 3, 0), 0);
  // BufPutChar fills the last free byte without flushing, unlike a BufWrite of the same size. The
  // flush falls to the next character, which is the one made to fail.
  ASSERT_EQ(BufPutChar(Block(), '4'), 0);
  os_.FailCall(os_.CallCount() + 1, ENOSPC);
  EXPECT_EQ(BufPutChar(Block(), '5'), ENOSPC);
  EXPECT_EQ(Block()->Remaining, 0);
  os_.ClearFaults();
  ASSERT_EQ(BufClose(Block()), 0);
  // The first three bytes are the "abc" left by the short direct write.
  EXPECT_EQ(File().substr(3), "wxyz1234");
}

TEST_F(WriteTest, EmptyFlushMakesNoCall) {
  Create(8);
  EXPECT_EQ(BufFlush(Block()), 0);
  EXPECT_EQ(os_.CallCount(), 0u);
}

TEST_F(WriteTest, TellCountsPendingBytesAndSeekOverwritesInPlace) {
  Create(9980);
  std::uint16_t low = 1, high = 1;
  ASSERT_EQ(BufTell(Block(), &low, &high), 0);
  EXPECT_EQ(JoinHalves(low, high), 0u);
  std::vector<std::uint8_t> header(2704, 0);
  ASSERT_EQ(BufWrite(Block(), header.data(), 2704, 0), 0);
  std::vector<std::uint8_t> body(70000);
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<std::uint8_t>(i * 7);
  for (std::size_t i = 0; i < body.size(); i += 100) {
    ASSERT_EQ(BufWrite(Block(), body.data() + i, 100, 0), 0);
  }
  // The buffer is flushed once by the 73rd chunk (2704 + 7200 = 9904 bytes) and then after every
  // 99 chunks, so 69304 bytes are in the file and 3400 are pending here. Their sum, 72704, is
  // 65536 + 7168, hence a high half of 1.
  ASSERT_EQ(BufTell(Block(), &low, &high), 0);
  EXPECT_EQ(JoinHalves(low, high), 2704u + 70000u);
  EXPECT_EQ(high, 1) << "offsets above 65535 use the high half";
  ASSERT_EQ(BufSeek(Block(), 0, 0, 0), 0);
  ASSERT_EQ(BufTell(Block(), &low, &high), 0);
  EXPECT_EQ(JoinHalves(low, high), 0u);
  std::vector<std::uint8_t> finished(2704, 0xAB);
  ASSERT_EQ(BufWrite(Block(), finished.data(), 2704, 0), 0);
  ASSERT_EQ(BufClose(Block()), 0);
  // The header written over the first bytes, the body after it.
  Bytes written = os_.File("out");
  ASSERT_EQ(written.size(), finished.size() + body.size());
  EXPECT_TRUE(std::equal(finished.begin(), finished.end(), written.begin()));
  EXPECT_TRUE(std::equal(body.begin(), body.end(), written.begin() + 2704));
}

TEST_F(WriteTest, FailedTellLeavesOutArgumentsAlone) {
  // Without published positions BufTell has to ask Seek, which is then call 1 and meets the
  // failure set below.
  os_.PublishNoPositions();
  Create(8);
  os_.FailCall(1, EBADF);
  std::uint16_t low = 7, high = 9;
  EXPECT_EQ(BufTell(Block(), &low, &high), EBADF);
  EXPECT_EQ(low, 7);
  EXPECT_EQ(high, 9);
}

// Services that keep their files' positions answer BufTell without a
// call; an entry of 0 (no position known) or one past 32 bits sends it to
// Seek. A position that the pending bytes carry past 32 bits is an
// overflow, however it was learned.
TEST(WriteTell, KnownPositionsSpareTheCall) {
  // Static, so that the lambda below can use them without a capture.
  static std::uint64_t positions[4];
  static std::uint32_t seekAnswer;
  static int seeks;
  OsFileServices services = PosixOsServices();
  services.Seek = [](OsHandle, std::uint8_t, std::uint32_t, std::uint32_t* position) -> Status {
    ++seeks;
    // Rows that expect no Seek carry 0 here, so a needless call would also show as a wrong status.
    if (seekAnswer == 0) return EOVERFLOW;
    *position = seekAnswer;
    return 0;
  };
  services.KnownPositions = positions;
  OsServicesGuard guard(services);
  TestBlock block(16);
  block->Handle = 3;
  // Stands for 5 pending bytes without a real write; BufTell adds them to the file position.
  block->Pos = FileBlockHeaderSize + 5;
  std::uint16_t low = 0;
  std::uint16_t high = 0;
  // Each answer is the entry less one, or what Seek gave, plus the 5 pending bytes: 0x12345 + 5 =
  // 0x1234A. 0xFFFFFFFA + 5 is 0xFFFFFFFF and still fits, while 0xFFFFFFFB + 5 needs a 33rd bit
  // and overflows.
  struct {
    std::uint64_t entry;        // position plus one; 0 for none
    std::uint32_t seekAnswer;   // 0: Seek fails with EOVERFLOW
    Status status;
    std::uint32_t told;         // when the status is 0
    int seeks;
  } cases[] = {
      {0x12345 + 1, 0, 0, 0x1234A, 0},
      {0, 0x100, 0, 0x105, 1},                           // closed or unknown
      {(std::uint64_t{1} << 32) + 1, 0, EOVERFLOW, 0, 1},  // past 32 bits
      {0xFFFFFFFAull + 1, 0, 0, 0xFFFFFFFFu, 0},          // the last offset 32 bits hold
      {0xFFFFFFFBull + 1, 0, EOVERFLOW, 0, 0},           // pending bytes carry it past
      {0, 0xFFFFFFFEu, EOVERFLOW, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    positions[3] = c.entry;
    seekAnswer = c.seekAnswer;
    seeks = 0;
    low = 7;
    high = 9;
    EXPECT_EQ(BufTell(block.get(), &low, &high), c.status);
    EXPECT_EQ(seeks, c.seeks);
    EXPECT_EQ(JoinHalves(low, high), c.status == 0 ? c.told : JoinHalves(7, 9));
  }
}

// The flush comes before the move, and when it fails Seek is not called at all. The second BufSeek
// gets its flush through and then reports the error of Seek itself.
TEST_F(WriteTest, FailedSeekFlushLeavesPositionAndReportsIt) {
  Create(8);
  ASSERT_EQ(BufWrite(Block(), "ab", 2, 0), 0);
  os_.FailCall(1, ENOSPC);
  EXPECT_EQ(BufSeek(Block(), 0, 0, 0), ENOSPC);
  EXPECT_EQ(os_.CountOf(OsCall::Seek), 0u);
  os_.FailNth(OsCall::Seek, 1, ESPIPE);
  EXPECT_EQ(BufSeek(Block(), 0, 0, 0), ESPIPE);
}

struct CloseCase {
  std::uint8_t mode;
  bool flushes;
};

// Mode 5 flushes like 1 because the 4 is not part of KeptMode, while the 0x20 in 0x21 and 0x25 is
// kept and makes the value differ from 1. For the modes that do not flush, the buffered "data" is
// dropped at the close without an error.
TEST(WriteClose, FlushesOnlyForKeptModeOne) {
  const CloseCase cases[] = {{1, true}, {5, true}, {2, false}, {6, false},
                             {0x21, false}, {0x25, false}};
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    FakeOs os;
    os.SetFile("out", "");
    TestBlock block(16);
    ASSERT_EQ(testing::OpenBlock(block, "out", c.mode), 0);
    ASSERT_EQ(BufWrite(block.get(), "data", 4, 0), 0);
    EXPECT_EQ(block->KeptMode, c.mode & ModeKeptMask);
    ASSERT_EQ(BufClose(block.get()), 0);
    EXPECT_EQ(testing::ToString(os.File("out")), c.flushes ? "data" : "");
    EXPECT_EQ(os.OpenHandles(), 0u);
  }
}

// Both calls fail, and the earlier error is the one returned. The close is still attempted, so a
// full disk does not leak the handle.
TEST(WriteClose, FailedFlushStillClosesAndReportsTheFlush) {
  FakeOs os;
  TestBlock block(16);
  ASSERT_EQ(testing::OpenBlock(block, "out", kCreateWrite), 0);
  ASSERT_EQ(BufWrite(block.get(), "data", 4, 0), 0);
  os.FailNth(OsCall::Write, 1, ENOSPC);
  os.FailNth(OsCall::Close, 1, EIO);
  EXPECT_EQ(BufClose(block.get()), ENOSPC);
  EXPECT_EQ(os.CountOf(OsCall::Close), 1u);
}

// Remaining starts at 0, so the first character goes through a flush that has nothing to write but
// sets Remaining to 4; storing 'x' leaves 3. The file is not truncated, so only its first byte
// changes.
TEST(WriteOpen, OpenWithoutCreateStartsWithEmptyFlush) {
  FakeOs os;
  os.SetFile("out", "0123456789");
  TestBlock block(4);
  ASSERT_EQ(testing::OpenBlock(block, "out", 1), 0);
  EXPECT_EQ(block->Remaining, 0);
  os.ClearCalls();
  ASSERT_EQ(BufPutChar(block.get(), 'x'), 0);
  EXPECT_EQ(os.CallCount(), 0u) << "the first flush has nothing to write";
  EXPECT_EQ(block->Remaining, 3);
  ASSERT_EQ(BufClose(block.get()), 0);
  EXPECT_EQ(testing::ToString(os.File("out")), "x123456789");
}

TEST(WriteOpen, OpenFailureComesBackUnchanged) {
  FakeOs os;
  TestBlock block(4);
  EXPECT_EQ(testing::OpenBlock(block, "missing", 0), ENOENT);
  os.FailNth(OsCall::Create, 1, EACCES);
  EXPECT_EQ(testing::OpenBlock(block, "new", kCreateWrite), EACCES);
  // The block's fields are set up even though the open failed.
  EXPECT_EQ(block->Pos, FileBlockHeaderSize);
  EXPECT_EQ(block->BlockSize, block.Size());
  // Only the NUL ends the name; the length byte is not consulted.
  os.SetFile("real", "x");
  // The leading 0 is the length byte, which would give an empty name if it counted; the 'z' after
  // the NUL must not be read.
  std::vector<std::uint8_t> name = {0, 'r', 'e', 'a', 'l', 0, 'z'};
  EXPECT_EQ(BufOpen(name.data(), 0, block.get(), block.Size()), 0);
  EXPECT_EQ(os.Calls().back().Name, "real");
}

}  // namespace
}  // namespace lexiform
