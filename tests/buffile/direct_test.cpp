// The direct primitives: on real files through the POSIX services, through
// the counting fake, and side by side with the buffered operations.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "buffile/direct.h"
#include "buffile/file_block.h"
#include "tests/support/fake_os.h"
#include "tests/support/test_block.h"

namespace lexiform {
namespace {

namespace fs = std::filesystem;
using testing::FakeOs;
using testing::OsCall;

// A mode holds its access value in the low bits: 0 reads, 1 writes, 2 does both. The mode cases
// further down add sharing bits above it with |.
constexpr std::uint8_t kModeRead = 0;
constexpr std::uint8_t kModeWrite = 1;
constexpr std::uint8_t kModeReadWrite = 2;
constexpr std::uint8_t kModeCreateWrite = 5;  // BufOpen's create bit
// Both access bits: no access value of the open service.
constexpr std::uint8_t kModeBadAccess = 0x03;
// Read and write with every sharing and inheritance bit set.
constexpr std::uint8_t kModeHighBits = 0xE2;
// Values a successful call would never leave in an out-argument here.
constexpr OsHandle kUntouchedHandle = 0xBEEF;
// 0xBEEF is 48879, far more than any transfer these tests ask for, so finding it afterwards means
// the count was not written.
constexpr std::uint16_t kUntouchedCount = 0xBEEF;
// Two halves left at this value join to 0xCAFECAFE, a position no test here expects.
constexpr std::uint16_t kUntouchedHalf = 0xCAFE;
// EIO differs from the ENOENT, EBADF, EINVAL and EOVERFLOW expected elsewhere, so a status equal
// to it can be traced to the injected failure.
constexpr Status kInjectedError = EIO;


// The length matters as much as the text: 26 letters and 4 digits make the 30 from which the end
// positions in kTellCases are worked out.
const std::string kThirtyBytes = "abcdefghijklmnopqrstuvwxyz0123";

// Uses EXPECT because a function that returns a value cannot use ASSERT. If the tell fails without
// touching the halves, the result is 0xCAFECAFE and the caller's comparison fails as well.
std::uint32_t Tell(OsHandle handle) {
  std::uint16_t low = kUntouchedHalf, high = kUntouchedHalf;
  EXPECT_EQ(DirectTell(handle, &low, &high), 0);
  return JoinHalves(low, high);
}

// --- Real files -----------------------------------------------------------

class DirectPosixTest : public ::testing::Test {
 protected:
  // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and not
  // a pointer to a literal.
  void SetUp() override {
    char pattern[] = "/tmp/lexiform-direct-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) { return (dir_ / name).string(); }
  // The stream is a temporary that is destroyed at the end of its statement, so the content is
  // written out before the path is returned. An existing file of that name is replaced, not
  // appended to.
  std::string MakeFile(const std::string& name, const std::string& content) {
    std::string path = Path(name);
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  // Reads through a stream of its own, so the position of a handle under test does not move.
  static std::string Content(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  // F_GETFD looks at the descriptor itself and leaves the file position alone; it fails when the
  // number names no open descriptor.
  static bool IsOpen(OsHandle handle) { return ::fcntl(handle, F_GETFD) != -1; }

  fs::path dir_;
};

// The out-handle must keep its preset value through three failures. In the last one the parent
// directory is missing, so even a create gives ENOENT. The vector from NameString lives until the
// end of the full expression, which is long enough for its data pointer to be used in the call.
TEST_F(DirectPosixTest, MissingFileGivesNotFoundAndKeepsHandle) {
  OsHandle handle = kUntouchedHandle;
  EXPECT_EQ(DirectOpen(testing::NameString(Path("missing")).data(), kModeRead, &handle),
            ENOENT);
  EXPECT_EQ(handle, kUntouchedHandle);
  // The create bit of BufOpen means nothing to a direct open.
  EXPECT_EQ(DirectOpen(testing::NameString(Path("missing")).data(), kModeCreateWrite,
                       &handle),
            ENOENT);
  // Had the direct open honoured the create bit, the file would be here now.
  EXPECT_FALSE(fs::exists(Path("missing")));
  EXPECT_EQ(DirectCreate(testing::NameString(Path("no/such/dir")).data(), &handle),
            ENOENT);
  EXPECT_EQ(handle, kUntouchedHandle);
}

TEST_F(DirectPosixTest, CreateTruncatesAndOpensForReadingAndWriting) {
  std::string path = MakeFile("old", kThirtyBytes);
  OsHandle handle = kUntouchedHandle;
  ASSERT_EQ(DirectCreate(testing::NameString(path).data(), &handle), 0);
  // The size is checked before the write. Without truncation, writing three bytes over the old
  // text would leave 30 bytes starting "newdef".
  EXPECT_EQ(fs::file_size(path), 0u);
  std::uint16_t transferred = 0;
  ASSERT_EQ(DirectWrite("new", handle, 3, &transferred), 0);
  // The write left the position at 3, the end of the file, so reading from there would give
  // nothing.
  ASSERT_EQ(DirectSeek(handle, SeekFromStart, 0, 0), 0);
  char back[8] = {};
  ASSERT_EQ(DirectRead(back, handle, sizeof back, &transferred), 0);
  EXPECT_EQ(std::string(back, transferred), "new");
  ASSERT_EQ(DirectClose(handle), 0);
  // Nothing is opened between the close and this check; otherwise the system could hand out the
  // same number again.
  EXPECT_FALSE(IsOpen(handle));
  EXPECT_EQ(Content(path), "new");
}

// A short read is a success: 100 bytes are asked for and the count says 30. The end of the file is
// likewise reported as status 0 with a count of 0, not as an error.
TEST_F(DirectPosixTest, ReadPastTheEndGivesWhatIsThereThenZero) {
  std::string path = MakeFile("thirty", kThirtyBytes);
  OsHandle handle = kUntouchedHandle;
  ASSERT_EQ(DirectOpen(testing::NameString(path).data(), kModeRead, &handle), 0);
  char buffer[100];
  std::uint16_t transferred = kUntouchedCount;
  ASSERT_EQ(DirectRead(buffer, handle, sizeof buffer, &transferred), 0);
  EXPECT_EQ(std::string(buffer, transferred), kThirtyBytes);
  // Set back so that the 0 checked below is known to come from the second read.
  transferred = kUntouchedCount;
  EXPECT_EQ(DirectRead(buffer, handle, sizeof buffer, &transferred), 0);
  EXPECT_EQ(transferred, 0);
  EXPECT_EQ(DirectClose(handle), 0);
}

// Where the position stands after each kind of move, on a 30-byte file
// opened for reading and writing.
struct TellCase {
  const char* Label;
  // A plain function pointer, which works because the lambdas in the table capture nothing. They
  // return void, so they may use ASSERT, but a failure there leaves the move and not the test that
  // called it.
  void (*Move)(OsHandle handle);
  std::uint32_t Expected;
};

void WriteFive(OsHandle handle) {
  std::uint16_t transferred = 0;
  ASSERT_EQ(DirectWrite("12345", handle, 5, &transferred), 0);
  ASSERT_EQ(transferred, 5);
}

// Each expected value follows from the 30 bytes and the move: writing five at 12 gives 17, and
// writing five at the end gives 35. In the last row the halves 0xFFFD and 0xFFFF join to
// 0xFFFFFFFD, which is -3 as a signed offset, and 30 - 3 is 27.
const TellCase kTellCases[] = {
    {"RightAfterOpen", [](OsHandle) {}, 0},
    {"AfterSeekEnd", [](OsHandle h) { ASSERT_EQ(DirectSeekEnd(h), 0); }, 30},
    {"AfterSeekEndThenStart",
     [](OsHandle h) {
       // Going to the end first makes the expected 0 the work of the second seek, not of the fresh
       // open.
       ASSERT_EQ(DirectSeekEnd(h), 0);
       ASSERT_EQ(DirectSeek(h, SeekFromStart, 0, 0), 0);
     },
     0},
    {"AfterWriteAtStart", WriteFive, 5},
    {"AfterWriteInTheMiddle",
     [](OsHandle h) {
       ASSERT_EQ(DirectSeek(h, SeekFromStart, 12, 0), 0);
       WriteFive(h);
     },
     17},
    {"AfterWriteAtTheEnd",
     [](OsHandle h) {
       ASSERT_EQ(DirectSeekEnd(h), 0);
       WriteFive(h);
     },
     35},
    {"AfterRead",
     [](OsHandle h) {
       // Smaller than the file, so the read is filled completely and the position equals the size
       // of the buffer.
       char buffer[7];
       std::uint16_t transferred = 0;
       ASSERT_EQ(DirectRead(buffer, h, sizeof buffer, &transferred), 0);
     },
     7},
    // The high half counts 65536s: the halves must not be swapped.
    {"AfterSeekAbove64K",
     [](OsHandle h) { ASSERT_EQ(DirectSeek(h, SeekFromStart, 2, 1), 0); },
     0x10002},
    // From the current position the offset is signed: all ones is -1.
    {"AfterStepBackFromCurrent",
     [](OsHandle h) {
       // Starting at 10 leaves room for the step back: 10 - 1 is 9.
       ASSERT_EQ(DirectSeek(h, SeekFromStart, 10, 0), 0);
       ASSERT_EQ(DirectSeek(h, SeekFromCurrent, 0xFFFF, 0xFFFF), 0);
     },
     9},
    {"AfterStepBackFromEnd",
     [](OsHandle h) { ASSERT_EQ(DirectSeek(h, SeekFromEnd, 0xFFFD, 0xFFFF), 0); },
     27},
};

TEST_F(DirectPosixTest, TellReportsThePosition) {
  for (const TellCase& c : kTellCases) {
    SCOPED_TRACE(c.Label);
    // The file is made anew for each case because some moves write to it. Left at 35 bytes by the
    // write at the end, it would turn the last case's 27 into 32.
    std::string path = MakeFile("tell", kThirtyBytes);
    OsHandle handle = kUntouchedHandle;
    ASSERT_EQ(DirectOpen(testing::NameString(path).data(), kModeReadWrite, &handle), 0);
    c.Move(handle);
    EXPECT_EQ(Tell(handle), c.Expected);
    EXPECT_EQ(DirectClose(handle), 0);
  }
}

// A handle that is closed, or was never opened, has no position: every
// primitive on it reaches the system and gets its EBADF, the tell and the
// zero move included, and leaves its out-arguments alone.
TEST_F(DirectPosixTest, ClosedOrUnknownHandleFailsEverywhere) {
  std::string path = MakeFile("closed", kThirtyBytes);
  OsHandle closed = kUntouchedHandle;
  ASSERT_EQ(DirectOpen(testing::NameString(path).data(), kModeReadWrite, &closed), 0);
  // A position of 7 is set before the close, so a tell that answered from a remembered position
  // would give itself away by succeeding.
  ASSERT_EQ(DirectSeek(closed, SeekFromStart, 7, 0), 0);
  // No file may be opened between here and the end of the test, since the system could reuse this
  // number and the handle would be valid again.
  ASSERT_EQ(DirectClose(closed), 0);
  // Far above any descriptor this process has open.
  const OsHandle neverOpened = 60000;
  ASSERT_FALSE(IsOpen(neverOpened));
  for (OsHandle handle : {closed, neverOpened}) {
    SCOPED_TRACE(handle);
    std::uint16_t low = kUntouchedHalf, high = kUntouchedHalf;
    EXPECT_EQ(DirectTell(handle, &low, &high), EBADF);
    EXPECT_EQ(low, kUntouchedHalf);
    EXPECT_EQ(high, kUntouchedHalf);
    EXPECT_EQ(DirectSeek(handle, SeekFromCurrent, 0, 0), EBADF);
    EXPECT_EQ(DirectSeek(handle, SeekFromStart, 0, 0), EBADF);
    EXPECT_EQ(DirectSeekEnd(handle), EBADF);
    char byte = 0;
    std::uint16_t count = kUntouchedCount;
    EXPECT_EQ(DirectRead(&byte, handle, 1, &count), EBADF);
    EXPECT_EQ(DirectWrite(&byte, handle, 1, &count), EBADF);
    EXPECT_EQ(count, kUntouchedCount);
    EXPECT_EQ(DirectClose(handle), EBADF);
  }
  // A buffered block on a closed handle asks the system too.
  testing::TestBlock block(16);
  // The fields are set by hand because the block has to carry a handle that is already closed,
  // which opening a file through it would not give.
  block->Handle = closed;
  block->Pos = FileBlockHeaderSize;
  std::uint16_t low = kUntouchedHalf, high = kUntouchedHalf;
  EXPECT_EQ(BufTell(block.get(), &low, &high), EBADF);
}

// No read or write moves a position past what 32 bits hold, on a sparse
// file that reaches past 4 GiB: the last byte a 32-bit offset can name is
// written and read, one byte further fails with EOVERFLOW.
TEST_F(DirectPosixTest, PositionsStopAtThirtyTwoBits) {
  std::string path = MakeFile("sparse", "");
  // Extends the file without writing data. Its end lies beyond 2^32, so a refusal near that point
  // comes from the range of the position and not from the end of the file.
  ASSERT_EQ(::truncate(path.c_str(), (std::int64_t{1} << 32) + 100), 0);
  OsHandle handle = kUntouchedHandle;
  ASSERT_EQ(DirectOpen(testing::NameString(path).data(), kModeReadWrite, &handle), 0);
  constexpr std::uint16_t kBack = 10;  // bytes below the end of the range
  // Gives 0xFFF6, and with a high half of 0xFFFF the position 0xFFFFFFF6, ten below 2^32. Ten
  // bytes would end at 2^32, which 32 bits cannot hold; nine end at 0xFFFFFFFF, which they can.
  const std::uint16_t low = static_cast<std::uint16_t>(0x10000 - kBack);
  const char bytes[kBack + 1] = "abcdefghij";
  std::uint16_t count = kUntouchedCount;
  ASSERT_EQ(DirectSeek(handle, SeekFromStart, low, 0xFFFF), 0);
  EXPECT_EQ(DirectWrite(bytes, handle, kBack, &count), EOVERFLOW);
  EXPECT_EQ(count, kUntouchedCount);
  // There is no seek before this write, so it also shows that the refused one left the position
  // where it was: 0xFFFFFFF6 + 9 is the 0xFFFFFFFF told below.
  EXPECT_EQ(DirectWrite(bytes, handle, kBack - 1, &count), 0);
  EXPECT_EQ(count, kBack - 1);
  EXPECT_EQ(Tell(handle), 0xFFFFFFFFu);
  char back[kBack] = {};
  ASSERT_EQ(DirectSeek(handle, SeekFromStart, low, 0xFFFF), 0);
  EXPECT_EQ(DirectRead(back, handle, kBack, &count), EOVERFLOW);
  // Seeks again, so the test does not depend on where a refused read leaves the position.
  ASSERT_EQ(DirectSeek(handle, SeekFromStart, low, 0xFFFF), 0);
  EXPECT_EQ(DirectRead(back, handle, kBack - 1, &count), 0);
  EXPECT_EQ(std::string(back, count), "abcdefghi");
  EXPECT_EQ(DirectClose(handle), 0);
}

// The same for a handle open only for reading: a seek that lands past
// what 32 bits hold fails with EOVERFLOW, and so does the tell after it,
// while a seek back within the range works again.
TEST_F(DirectPosixTest, ReadingSeeksStopAtThirtyTwoBits) {
  std::string path = MakeFile("sparse-read", "");
  ASSERT_EQ(::truncate(path.c_str(), (std::int64_t{1} << 32) + 100), 0);
  OsHandle handle = kUntouchedHandle;
  ASSERT_EQ(DirectOpen(testing::NameString(path).data(), kModeRead, &handle), 0);
  // The end is at 2^32 + 100. The failed tell and read that follow show that the handle does stand
  // out there, although the seek reported an error.
  EXPECT_EQ(DirectSeekEnd(handle), EOVERFLOW);
  std::uint16_t low = kUntouchedHalf, high = kUntouchedHalf;
  EXPECT_EQ(DirectTell(handle, &low, &high), EOVERFLOW);
  EXPECT_EQ(low, kUntouchedHalf);
  char byte = 'x';
  std::uint16_t count = kUntouchedCount;
  EXPECT_EQ(DirectRead(&byte, handle, 1, &count), EOVERFLOW);
  // 0xFFFFFFFF can be told, but reading a single byte there would move to 2^32, so the read is
  // refused. Starting one lower, the same read ends at 0xFFFFFFFF and succeeds.
  ASSERT_EQ(DirectSeek(handle, SeekFromStart, 0xFFFF, 0xFFFF), 0);
  EXPECT_EQ(Tell(handle), 0xFFFFFFFFu);
  EXPECT_EQ(DirectRead(&byte, handle, 1, &count), EOVERFLOW);
  ASSERT_EQ(DirectSeek(handle, SeekFromStart, 0xFFFE, 0xFFFF), 0);
  EXPECT_EQ(DirectRead(&byte, handle, 1, &count), 0);
  EXPECT_EQ(count, 1);
  // The extended part of the file reads as zeros, which differ from the 'x' the byte was preset
  // to.
  EXPECT_EQ(byte, '\0');
  EXPECT_EQ(DirectClose(handle), 0);
}

// A descriptor the process has but did not open through the services
// (standard input, say) answers with its real position.
TEST_F(DirectPosixTest, InheritedHandleTellsItsRealPosition) {
  std::string path = MakeFile("inherited", kThirtyBytes);
  int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // Moved with the system's own call, so 11 can be known to DirectTell only by asking the system.
  ASSERT_EQ(::lseek(fd, 11, SEEK_SET), 11);
  EXPECT_EQ(Tell(static_cast<OsHandle>(fd)), 11u);
  ::close(fd);
}

TEST_F(DirectPosixTest, OnlyTheNulEndsTheName) {
  std::string path = MakeFile("named", kThirtyBytes);
  for (std::uint8_t lengthByte : {std::uint8_t{0}, std::uint8_t{1},
                                  std::uint8_t{255}}) {
    SCOPED_TRACE(lengthByte);
    // The first byte of a name string is its length. The path here has 33 characters, so 0, 1 and
    // 255 are all wrong: obeying them would give an empty name, "/" or a run past the NUL.
    std::vector<std::uint8_t> name = testing::NameString(path);
    name[0] = lengthByte;
    // Whatever follows the NUL is not part of the name.
    name.insert(name.end(), {'x', 'y', 'z'});
    OsHandle handle = kUntouchedHandle;
    ASSERT_EQ(DirectOpen(name.data(), kModeRead, &handle), 0);
    char buffer[100];
    std::uint16_t transferred = 0;
    ASSERT_EQ(DirectRead(buffer, handle, sizeof buffer, &transferred), 0);
    // Getting the content back proves that the intended file was opened, not merely that some open
    // succeeded.
    EXPECT_EQ(std::string(buffer, transferred), kThirtyBytes);
    EXPECT_EQ(DirectClose(handle), 0);
  }
}

TEST_F(DirectPosixTest, ModeChoosesTheAccess) {
  std::string path = MakeFile("modes", kThirtyBytes);
  struct ModeCase {
    std::uint8_t Mode;
    Status OpenStatus;
    bool CanRead;
    bool CanWrite;
  };
  // The sharing bits above the access have no POSIX counterpart and leave
  // the access as it is.
  const ModeCase cases[] = {
      {kModeRead, 0, true, false},
      {kModeWrite, 0, false, true},
      {kModeReadWrite, 0, true, true},
      {static_cast<std::uint8_t>(AccessDenyWrite | kModeRead), 0, true, false},
      {static_cast<std::uint8_t>(AccessDenyWrite | kModeReadWrite), 0, true,
       true},
      {kModeBadAccess, EINVAL, false, false},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Mode));
    OsHandle handle = kUntouchedHandle;
    // A wrong status ends the test, because the steps below need to know whether there is a handle
    // to use and close.
    ASSERT_EQ(DirectOpen(testing::NameString(path).data(), c.Mode, &handle),
              c.OpenStatus);
    if (c.OpenStatus != 0) {
      EXPECT_EQ(handle, kUntouchedHandle);
      continue;
    }
    char byte;
    std::uint16_t transferred = 0;
    // Compares success with the permission, since the exact error of a refused transfer is not the
    // point. The file can be kept for all modes: the "!" lands on its first or second byte and
    // leaves the length at 30.
    EXPECT_EQ(DirectRead(&byte, handle, 1, &transferred) == 0, c.CanRead);
    EXPECT_EQ(DirectWrite("!", handle, 1, &transferred) == 0, c.CanWrite);
    EXPECT_EQ(DirectClose(handle), 0);
  }
}

// Direct and buffered operations on one handle share its position.
TEST_F(DirectPosixTest, BufferedAndDirectAgreeOnPositions) {
  std::string path = Path("mixed");
  testing::TestBlock block(64);
  ASSERT_EQ(testing::OpenBlock(block, path, kModeCreateWrite), 0);
  OsHandle handle = block->Handle;

  ASSERT_EQ(BufWrite(block.get(), "buffered", 8, 0), 0);
  // The flush has to come before the tell and the direct write: those act on the handle's own
  // position, which the buffered bytes must have reached first.
  ASSERT_EQ(BufFlush(block.get()), 0);
  EXPECT_EQ(Tell(handle), 8u);

  std::uint16_t transferred = 0;
  ASSERT_EQ(DirectWrite("+direct", handle, 7, &transferred), 0);
  std::uint16_t low = 0, high = 0;
  // The block reports 15, that is 8 + 7, although the last seven bytes did not pass through it.
  ASSERT_EQ(BufTell(block.get(), &low, &high), 0);
  EXPECT_EQ(JoinHalves(low, high), 15u);

  ASSERT_EQ(DirectSeek(handle, SeekFromStart, 3, 0), 0);
  ASSERT_EQ(BufTell(block.get(), &low, &high), 0);
  EXPECT_EQ(JoinHalves(low, high), 3u);
  ASSERT_EQ(BufWrite(block.get(), "FFE", 3, 0), 0);
  // The content is compared after the close, by when the buffered bytes must be in the file. "FFE"
  // replaces the bytes at 3 to 5, turning "buffered" into "bufFFEed" and leaving "+direct" as it
  // was.
  ASSERT_EQ(BufClose(block.get()), 0);
  EXPECT_EQ(Content(path), "bufFFEed+direct");
}

// --- Through the counting fake --------------------------------------------

const std::uint8_t kDataName[] = {4, 'd', 'a', 't', 'a', 0};
// Equal to the length of the "0123456789" that is written, and below the 30 bytes of the fake
// file, so a full read is possible.
constexpr std::uint16_t kCount = 10;

// Out-arguments of every operation, preset to values no success leaves.
struct Outs {
  OsHandle Handle = kUntouchedHandle;
  std::uint16_t Transferred = kUntouchedCount;
  std::uint16_t Low = kUntouchedHalf;
  std::uint16_t High = kUntouchedHalf;
  std::uint8_t Buffer[kCount] = {};
};

struct OperationCase {
  const char* Label;
  // Returns the primitive's status untouched. The rows for open and create ignore the handle they
  // are given.
  Status (*Run)(OsHandle open, Outs& outs);
  // The one call it must make.
  OsCall Call;
  // When false, the recorded handle is expected to be 0.
  bool OnOpenHandle;
  // The byte count of a read or write, or the joined 32-bit offset of a seek; 0 for the rest.
  std::uint32_t Amount;
  // The mode byte of an open or the origin of a seek; 0 for the rest.
  std::uint8_t Method;
};

// Both parameterized tests run on these rows, so a new primitive needs just one more. SeekEnd and
// Tell have no service of their own: they are seeks by zero, from the end and from the current
// position.
const OperationCase kOperations[] = {
    {"Open",
     [](OsHandle, Outs& o) {
       // The mode must arrive as it was given, with the sharing and inheritance bits still in it.
       return DirectOpen(kDataName, kModeHighBits, &o.Handle);
     },
     OsCall::Open, false, 0, kModeHighBits},
    {"Create",
     [](OsHandle, Outs& o) { return DirectCreate(kDataName, &o.Handle); },
     OsCall::Create, false, 0, 0},
    {"Read",
     [](OsHandle h, Outs& o) {
       return DirectRead(o.Buffer, h, kCount, &o.Transferred);
     },
     OsCall::Read, true, kCount, 0},
    {"Write",
     [](OsHandle h, Outs& o) {
       return DirectWrite("0123456789", h, kCount, &o.Transferred);
     },
     OsCall::Write, true, kCount, 0},
    {"Close", [](OsHandle h, Outs&) { return DirectClose(h); }, OsCall::Close,
     true, 0, 0},
    {"Seek",
     [](OsHandle h, Outs&) {
       // The low half comes first. As the halves differ, swapping them would record 0x56781234
       // instead of 0x12345678.
       return DirectSeek(h, SeekFromCurrent, 0x5678, 0x1234);
     },
     OsCall::Seek, true, 0x12345678, SeekFromCurrent},
    {"SeekEnd", [](OsHandle h, Outs&) { return DirectSeekEnd(h); },
     OsCall::Seek, true, 0, SeekFromEnd},
    {"Tell", [](OsHandle h, Outs& o) { return DirectTell(h, &o.Low, &o.High); },
     OsCall::Seek, true, 0, SeekFromCurrent},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const OperationCase& c, std::ostream* out) { *out << c.Label; }

// The primitives are given no reference to the fake, so os_ has to exist before the first of them
// is called.
class DirectFakeTest : public ::testing::TestWithParam<OperationCase> {
 protected:
  void SetUp() override {
    os_.SetFile("data", kThirtyBytes);
    ASSERT_EQ(DirectOpen(kDataName, kModeReadWrite, &open_), 0);
    // Forgets the open made above, so that call 1 is the operation under test both when counting
    // and when choosing the call to fail.
    os_.ClearCalls();
  }

  FakeOs os_;
  OsHandle open_ = kUntouchedHandle;
};

TEST_P(DirectFakeTest, MakesExactlyOneCallWithItsArguments) {
  const OperationCase& c = GetParam();
  Outs outs;
  EXPECT_EQ(c.Run(open_, outs), 0);
  // Has to be an ASSERT, because the next line takes the first record.
  ASSERT_EQ(os_.CallCount(), 1u);
  const testing::OsCallRecord& call = os_.Calls()[0];
  EXPECT_EQ(call.Call, c.Call);
  EXPECT_EQ(call.Handle, c.OnOpenHandle ? open_ : 0);
  EXPECT_EQ(call.Amount, c.Amount);
  EXPECT_EQ(call.Method, c.Method);
  if (!c.OnOpenHandle) {
    EXPECT_EQ(call.Name, "data");
  }
}

TEST_P(DirectFakeTest, FailureComesBackUnchangedAndWritesNothing) {
  const OperationCase& c = GetParam();
  os_.FailCall(1, kInjectedError);
  Outs outs;
  EXPECT_EQ(c.Run(open_, outs), kInjectedError);
  // Still one call: a failure is neither retried nor followed by another service.
  EXPECT_EQ(os_.CallCount(), 1u);
  // The outs are checked whatever the operation; those it does not use simply keep their presets.
  EXPECT_EQ(outs.Handle, kUntouchedHandle);
  EXPECT_EQ(outs.Transferred, kUntouchedCount);
  EXPECT_EQ(outs.Low, kUntouchedHalf);
  EXPECT_EQ(outs.High, kUntouchedHalf);
}

INSTANTIATE_TEST_SUITE_P(
    AllOperations, DirectFakeTest, ::testing::ValuesIn(kOperations),
    [](const ::testing::TestParamInfo<OperationCase>& param) {
      // The label becomes part of the test's name, so labels must be unique and limited to
      // letters, digits and underscores.
      return std::string(param.param.Label);
    });

TEST(DirectFakeNameTest, NameEndsAtTheNulWhateverTheLengthByte) {
  FakeOs os;
  os.SetFile("data", kThirtyBytes);
  // Here the length byte claims an empty name, and two more characters follow the NUL; neither may
  // change the name that reaches the service.
  const std::uint8_t name[] = {0, 'd', 'a', 't', 'a', 0, 'x', 'y'};
  OsHandle handle = kUntouchedHandle;
  ASSERT_EQ(DirectOpen(name, kModeRead, &handle), 0);
  ASSERT_EQ(DirectCreate(name, &handle), 0);
  ASSERT_EQ(os.CallCount(), 2u);
  EXPECT_EQ(os.Calls()[0].Name, "data");
  EXPECT_EQ(os.Calls()[1].Name, "data");
}

TEST(DirectFakeWriteTest, ShortWriteSucceedsWithTheSmallerCount) {
  FakeOs os;
  OsHandle handle = kUntouchedHandle;
  ASSERT_EQ(DirectCreate(kDataName, &handle), 0);
  // Drops the create from the record, so that the short write set for call 1 hits the write.
  os.ClearCalls();
  constexpr std::uint16_t kTaken = 4;
  os.ShortWriteAt(1, kTaken);
  std::uint16_t transferred = kUntouchedCount;
  // Status 0 does not mean that all was written: 4 of 10 bytes were taken, and a caller learns
  // this by comparing the count. The position moves by the 4 taken, not the 10 asked for.
  EXPECT_EQ(DirectWrite("0123456789", handle, kCount, &transferred), 0);
  EXPECT_EQ(transferred, kTaken);
  EXPECT_EQ(testing::ToString(os.File("data")), "0123");
  EXPECT_EQ(Tell(handle), kTaken);
}

TEST(DirectFakeTellTest, PositionIsSplitLowHalfFirst) {
  FakeOs os;
  os.SetFile("data", kThirtyBytes);
  OsHandle handle = kUntouchedHandle;
  ASSERT_EQ(DirectOpen(kDataName, kModeRead, &handle), 0);
  // The largest position, well past the 30 bytes of the file, which a seek permits. Its halves are
  // equal, so it cannot show a swap; the next position can.
  ASSERT_EQ(DirectSeek(handle, SeekFromStart, 0xFFFF, 0xFFFF), 0);
  std::uint16_t low = 0, high = 0;
  ASSERT_EQ(DirectTell(handle, &low, &high), 0);
  EXPECT_EQ(low, 0xFFFF);
  EXPECT_EQ(high, 0xFFFF);
  // Joins to 0x80000001. From the start the offset is unsigned, so the top bit makes it a large
  // position and not a negative one.
  ASSERT_EQ(DirectSeek(handle, SeekFromStart, 0x0001, 0x8000), 0);
  ASSERT_EQ(DirectTell(handle, &low, &high), 0);
  EXPECT_EQ(low, 0x0001);
  EXPECT_EQ(high, 0x8000);
}

}  // namespace
}  // namespace lexiform
