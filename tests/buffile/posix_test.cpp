// The facility on real files through the POSIX services.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "buffile/direct.h"
#include "buffile/file_block.h"
#include "buffile/word_string.h"
#include "tests/support/test_block.h"

namespace lexiform {
namespace {

namespace fs = std::filesystem;

// Runs the block and direct-write functions against real files, pipes and devices, so that the
// system's own short writes, error numbers and limits are put to the test. The fixture gives each
// of its tests a temporary directory and removes it afterwards. Two tests change limits of the
// whole process, and the one on file size also a signal's action; tests that run later in the same
// process would inherit these, so the old values are put back at the end.
class PosixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lexiform-posix-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) { return (dir_ / name).string(); }

  fs::path dir_;
};

// The 5000 words with their line ends make 48890 bytes, nearly five times the capacity of 9980, so
// both blocks have to empty or refill their buffers several times.
TEST_F(PosixTest, RoundTripLargerThanSeveralBuffers) {
  std::string path = Path("words.txt");
  std::string expected;
  {
    testing::TestBlock out(9980);
    ASSERT_EQ(testing::OpenBlock(out, path, 5), 0);
    for (int i = 0; i < 5000; ++i) {
      std::string word = "word" + std::to_string(i);
      expected += word + "\r\n";
      ASSERT_EQ(BufWrite(out.get(), word.data(),
                         static_cast<std::uint16_t>(word.size()), AppendLineEnd),
                0);
    }
    std::uint16_t low = 0, high = 0;
    // The position must also count bytes still waiting in the buffer, since the block is not yet
    // closed.
    ASSERT_EQ(BufTell(out.get(), &low, &high), 0);
    EXPECT_EQ(JoinHalves(low, high), expected.size());
    ASSERT_EQ(BufClose(out.get()), 0);
  }
  EXPECT_EQ(fs::file_size(path), expected.size());
  testing::TestBlock in(9980);
  ASSERT_EQ(testing::OpenBlock(in, path, 0), 0);
  std::string got;
  WordString line;
  Status status;
  while ((status = BufReadLine(in.get(), line.Bytes, 80)) == 0) {
    got += std::string(line.View()) + "\r\n";
  }
  EXPECT_EQ(status, BufStatusEof);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(BufClose(in.get()), 0);
}

TEST_F(PosixTest, HeaderOverwrittenInPlace) {
  std::string path = Path("dict");
  testing::TestBlock out(9980);
  ASSERT_EQ(testing::OpenBlock(out, path, 5), 0);
  std::vector<std::uint8_t> zeros(2704, 0), body(30000, 'r'), header(2704, 'h');
  ASSERT_EQ(BufWrite(out.get(), zeros.data(), 2704, 0), 0);
  ASSERT_EQ(BufWrite(out.get(), body.data(), 30000, 0), 0);
  // By now 32704 bytes have gone through a buffer of 9980, so the zeros are already in the file,
  // and the second header has to overwrite them there without cutting off the body.
  ASSERT_EQ(BufSeek(out.get(), 0, 0, 0), 0);
  ASSERT_EQ(BufWrite(out.get(), header.data(), 2704, 0), 0);
  ASSERT_EQ(BufClose(out.get()), 0);
  std::ifstream file(path, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(file)), {});
  EXPECT_EQ(content, std::string(2704, 'h') + std::string(30000, 'r'));
}

TEST_F(PosixTest, ErrorsAreErrnoValues) {
  testing::TestBlock block(64);
  EXPECT_EQ(testing::OpenBlock(block, Path("missing"), 0), ENOENT);
  EXPECT_EQ(testing::OpenBlock(block, Path("no/such/dir"), 5), ENOENT);
  EXPECT_EQ(testing::OpenBlock(block, "", 0), ENOENT);
  // A directory opens for reading but cannot be read.
  ASSERT_EQ(testing::OpenBlock(block, dir_.string(), 0), 0);
  WordString line;
  EXPECT_EQ(BufReadLine(block.get(), line.Bytes, 80), EISDIR);
  EXPECT_EQ(BufClose(block.get()), 0);
  // Writes to a full device are reported, not lost.
  ASSERT_EQ(testing::OpenBlock(block, "/dev/full", 1), 0);
  // Three bytes fit the buffer of 64, so the write succeeds; the device first refuses them at the
  // close, which must hand the error on.
  ASSERT_EQ(BufWrite(block.get(), "abc", 3, 0), 0);
  EXPECT_EQ(BufClose(block.get()), ENOSPC);
}

TEST_F(PosixTest, PipeReadsLikeAFile) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string text = "one\r\ntwo\r\n";
  ASSERT_EQ(::write(fds[1], text.data(), text.size()),
            static_cast<ssize_t>(text.size()));
  ::close(fds[1]);
  // Opening this name gives the block a descriptor of its own, so the original can be closed next.
  // The write end is closed already; while it was open, a read of the drained pipe would wait and
  // no end would come.
  std::string name = "/dev/fd/" + std::to_string(fds[0]);
  testing::TestBlock block(4);
  ASSERT_EQ(testing::OpenBlock(block, name, 0), 0);
  ::close(fds[0]);
  WordString line;
  ASSERT_EQ(BufReadLine(block.get(), line.Bytes, 80), 0);
  EXPECT_EQ(line.View(), "one");
  ASSERT_EQ(BufReadLine(block.get(), line.Bytes, 80), 0);
  EXPECT_EQ(line.View(), "two");
  EXPECT_EQ(BufReadLine(block.get(), line.Bytes, 80), BufStatusEof);
  EXPECT_EQ(BufClose(block.get()), 0);
}

TEST_F(PosixTest, PipeWrittenInPiecesIsReadToItsEnd) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string expected;
  for (int i = 0; i < 400; ++i) expected += "line" + std::to_string(i) + "\r\n";
  // The writer pauses between pieces, so reads find the pipe part-filled.
  std::thread writer([&] {
    constexpr std::size_t kPiece = 700;
    // The text is 3490 bytes, sent as four pieces of 700 and one of 690. Each is less than the
    // reader's capacity of 9980, so a read that brings fewer bytes than asked must not be taken
    // for the end.
    for (std::size_t at = 0; at < expected.size(); at += kPiece) {
      std::size_t n = std::min(kPiece, expected.size() - at);
      if (::write(fds[1], expected.data() + at, n) != static_cast<ssize_t>(n)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::close(fds[1]);
  });
  testing::TestBlock block(9980);
  std::string name = "/dev/fd/" + std::to_string(fds[0]);
  ASSERT_EQ(testing::OpenBlock(block, name, 0), 0);
  std::string got;
  WordString line;
  while (BufReadLine(block.get(), line.Bytes, 80) == 0) {
    got += std::string(line.View()) + "\r\n";
  }
  writer.join();
  EXPECT_EQ(got, expected);
  EXPECT_EQ(BufClose(block.get()), 0);
  ::close(fds[0]);
}

// The rule the open applies to every descriptor it gets, at its edge.
TEST(PosixHandles, DescriptorsUpTo65535FitAHandle) {
  EXPECT_TRUE(DescriptorFitsHandle(0));
  EXPECT_TRUE(DescriptorFitsHandle(65535));
  // The first value that needs a seventeenth bit; cut to sixteen it would turn into descriptor 0.
  EXPECT_FALSE(DescriptorFitsHandle(65536));
  EXPECT_FALSE(DescriptorFitsHandle(-1));
}

// A write across the file-size limit: the system takes the bytes up to
// the limit. The direct write succeeds with that smaller count, and the
// next one fails with the reason; the buffered flush returns the short
// write's status and keeps every pending byte for a later flush.
TEST_F(PosixTest, AWriteAcrossTheFileSizeLimitTakesWhatFits) {
  constexpr rlim_t kLimit = 60;
  constexpr std::uint16_t kAsked = 100;
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit limited = old;
  // Only the soft limit is lowered; a process without privileges could not raise the hard one
  // again.
  limited.rlim_cur = kLimit;
  // The default action of SIGXFSZ ends the process; with the signal ignored, the write fails with
  // EFBIG instead.
  auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const std::vector<std::uint8_t> bytes(kAsked, 'w');

  // Results are only stored until the limit is put back, because an ASSERT failing in between
  // would return and leave the limit on the whole test process.
  const std::string direct = Path("direct");
  OsHandle handle = 0;
  Status created = DirectCreate(testing::NameString(direct).data(), &handle);
  std::uint16_t transferred = 0;
  Status first = DirectWrite(bytes.data(), handle, kAsked, &transferred);
  const std::uint16_t firstCount = transferred;
  transferred = 0xBEEF;
  Status second = DirectWrite(bytes.data(), handle, kAsked, &transferred);
  DirectClose(handle);

  const std::string buffered = Path("buffered");
  testing::TestBlock block(200);
  Status opened = testing::OpenBlock(block, buffered, 5);
  Status written = BufWrite(block.get(), bytes.data(), kAsked, 0);
  // The write above only filled the buffer, as 100 bytes fit in 200; the flush is what meets the
  // limit.
  Status flushed = BufFlush(block.get());
  const std::uint16_t pending = static_cast<std::uint16_t>(block.get()->Pos - FileBlockHeaderSize);
  // Closed by its handle, since BufClose would try to write the pending bytes again.
  DirectClose(block.get()->Handle);

  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  ASSERT_EQ(created, 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(firstCount, kLimit);
  EXPECT_EQ(second, EFBIG);
  EXPECT_EQ(transferred, 0xBEEF) << "a failed write writes no count";
  EXPECT_EQ(fs::file_size(direct), kLimit);
  ASSERT_EQ(opened, 0);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(flushed, BufStatusShortWrite);
  EXPECT_EQ(pending, kAsked) << "every pending byte is kept";
  EXPECT_EQ(fs::file_size(buffered), kLimit);
}

TEST_F(PosixTest, DescriptorAboveSixteenBitsIsRefused) {
  struct rlimit limit;
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  constexpr rlim_t kNeeded = 70000;
  struct rlimit raised = {kNeeded, std::max(limit.rlim_max, kNeeded)};
  if (::setrlimit(RLIMIT_NOFILE, &raised) != 0) {
    GTEST_SKIP() << "cannot raise the descriptor limit";
  }
  // Occupy every descriptor up to 65535 so the next open gets a larger one.
  int first = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(first, 0);
  // F_DUPFD gives the lowest free descriptor from 65536 up. This one is the source of the copies
  // below and also occupies 65536, so the open under test is expected to get 65537.
  int high = ::fcntl(first, F_DUPFD, 65536);
  ::close(first);
  ASSERT_EQ(high, 65536);
  // Push the lowest free descriptor above 65535 by filling the gap.
  std::vector<int> held;
  for (int fd = 0; fd < 65536; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1) {
      int got = ::fcntl(high, F_DUPFD, fd);
      if (got != fd) {
        ::close(got);
        break;
      }
      // Only descriptors made here are kept for closing; those already open, such as standard
      // output, are left alone.
      held.push_back(got);
    }
  }
  testing::TestBlock block(64);
  Status status = testing::OpenBlock(block, "/dev/null", 0);
  // Nothing was left open: the refused descriptor is free again.
  bool refusedStillOpen = ::fcntl(high + 1, F_GETFD) != -1;
  for (int fd : held) ::close(fd);
  ::close(high);
  EXPECT_EQ(status, EMFILE);
  EXPECT_FALSE(refusedStillOpen);
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace
}  // namespace lexiform
