// Malformed word lists and word lists that are not plain files, through the
// real lexiform binary: each gets its exact message and exit status, and
// the run creates or changes no file but the named dictionary.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "driver/console.h"
#include "tests/e2e/console_text.h"
#include "tests/e2e/run_binary.h"

namespace lexiform {
namespace {

using testing::BinaryRun;
using testing::ClosingLine;
using testing::CompletedConsole;
using testing::Hex;
using testing::kBannerLine;
using testing::kDictionaryHeader;
using testing::ReadFile;
using testing::RunBinary;
using testing::TempDir;
using testing::WriteFile;

constexpr unsigned char kSeedRecord = 0xE1;
// More than the largest byte a word's tail may hold.
constexpr unsigned char kFirstInvalidByte = 0xA9;
// Larger than the driver's 9980-byte buffer several times over.
constexpr std::size_t kLargeList = 100000;




// Deterministic bytes below `limit`, ending in CR LF so that the last line
// reads the same whatever follows it.
std::string Garbage(std::size_t size, unsigned limit, std::uint32_t seed) {
  std::string bytes;
  for (std::size_t i = 0; i + 2 < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    bytes += static_cast<char>((seed >> 16) % limit);
  }
  return bytes + "\r\n";
}

// A plain word list of about `size` bytes.
std::string WordList(std::size_t size) {
  std::string list;
  std::uint32_t seed = 777;
  while (list.size() < size) {
    seed = seed * 1103515245u + 12345u;
    std::size_t length = 3 + (seed >> 16) % 10;
    for (std::size_t j = 0; j < length; ++j) {
      seed = seed * 1103515245u + 12345u;
      list += static_cast<char>('a' + (seed >> 16) % 26);
    }
    list += "\r\n";
  }
  return list;
}

int ClosingCount(const std::string& out) {
  std::size_t end = out.rfind(" words.\r\n");
  if (end == std::string::npos) return -1;
  std::size_t start = out.find_last_not_of("0123456789", end - 1);
  return std::stoi(out.substr(start + 1, end - start - 1));
}

class BadInputTest : public ::testing::Test {
 protected:
  // A writer whose reader has gone must get an error, not end the tests.
  void SetUp() override { ::signal(SIGPIPE, SIG_IGN); }

  std::string ListPath() const { return dir_.Path("list.txt"); }
  std::string DictPath() const { return dir_.Path("out.dic"); }
  std::string Dictionary() const { return ReadFile(DictPath()).value_or("(none)"); }

  // Compiles `list` from a file and checks that only the dictionary was
  // added to the directory, and only by a run that succeeded, and that the
  // list is as it was.
  BinaryRun Compile(const std::string& list) {
    ::unlink(DictPath().c_str());
    WriteFile(ListPath(), list);
    BinaryRun run = RunBinary(testing::LexiformBinary(), {ListPath(), DictPath()});
    const std::vector<std::string> files =
        run.ExitStatus == 0 ? std::vector<std::string>{"list.txt", "out.dic"}
                            : std::vector<std::string>{"list.txt"};
    EXPECT_EQ(dir_.Files(), files);
    EXPECT_TRUE(ReadFile(ListPath()) == list) << "the word list was changed";
    return run;
  }

  TempDir dir_;
};

// Small lists with every byte accounted for.
struct BadListCase {
  const char* what;
  std::string list;
  std::string console;  // after the banner
  int exitStatus;
  std::string dictionary;  // the records after the header; "" for an empty file
};

const BadListCase kBadListCases[] = {
    {"NUL bytes are ordinary bytes", std::string("be\0d\r\n\0\r\n\0\0\0\r\n", 13),
     ClosingLine(2), 0, "E1 00 62 65 00 E4 80 01 00 80 "},
    {"0x1A everywhere: only the one at the very end is dropped",
     "\x1A\x1A\r\n\x1A" "b\x1A\r\n\x1A", ClosingLine(2), 0, "E1 00 1A 9A 01 62 9A "},
    {"a list of only 0x1A bytes", "\x1A\x1A\x1A", ClosingLine(1), 0, "E1 00 1A 9A "},
    {"lines of only CR", "\r\r\r\r\r", ClosingLine(0), 0, "E1 "},
    {"CR-only lines around a word", "\r\r\nbe\r\r", ClosingLine(1), 0, "E1 00 62 E5 "},
    {"control bytes and the highest storable byte",
     "\x01\x7F\x80\xA8\r\n\x1B\n\n", ClosingLine(2), 0,
     "E1 00 01 7F 30 D8 00 1B 0A 8A "},
    {"a byte above 0xA8 in a word's tail", "be\r\nb\xA9\r\n",
     "Invalid character in word 2\r\n", 1, ""},
    {"a byte above 0xA8 untested in a one-letter word and a shared prefix",
     "\xE1\r\n\xE1x\r\n", ClosingLine(1), 0, "E1 E1 01 F8 "},
};

TEST_F(BadInputTest, SmallBadLists) {
  for (const BadListCase& c : kBadListCases) {
    SCOPED_TRACE(c.what);
    BinaryRun run = Compile(c.list);
    EXPECT_EQ(run.ExitStatus, c.exitStatus);
    EXPECT_EQ(run.Out, kBannerLine + c.console);
    std::string dict = Dictionary();
    if (c.dictionary.empty()) {
      EXPECT_EQ(dict, "(none)") << "a failed run leaves no dictionary";
    } else {
      ASSERT_GE(dict.size(), kDictionaryHeader);
      EXPECT_EQ(Hex(dict.substr(kDictionaryHeader)), c.dictionary);
    }
  }
}

TEST_F(BadInputTest, BinaryGarbage) {
  // Without a byte above 0xA8 every line is a word or is skipped.
  std::string garbage = Garbage(kLargeList, kFirstInvalidByte, 1);
  BinaryRun run = Compile(garbage);
  EXPECT_EQ(run.ExitStatus, 0);
  int counted = ClosingCount(run.Out);
  ASSERT_GT(counted, 0) << run.Out;
  EXPECT_EQ(run.Out, CompletedConsole(counted));
  std::string dict = Dictionary();
  ASSERT_GT(dict.size(), kDictionaryHeader);
  EXPECT_EQ(Hex(dict.substr(0, 4)), "90 0A 00 00 ") << "(a, a) is the seed record";
  EXPECT_EQ(static_cast<unsigned char>(dict[kDictionaryHeader]), kSeedRecord);

  // The same garbage, then a word with such a byte in its tail, then
  // garbage of every byte value: the run stops at that word.
  run = Compile(garbage + "zq\xB0\r\n" + Garbage(kLargeList, 256, 2));
  EXPECT_EQ(run.ExitStatus, 1);
  std::string line = "Invalid character in word " + std::to_string(counted + 1) + "\r\n";
  ASSERT_GE(run.Out.size(), line.size());
  EXPECT_EQ(run.Out.substr(run.Out.size() - line.size()), line);
}

TEST_F(BadInputTest, TenMegabyteLineWithoutALineEnd) {
  // Taken in pieces of 80: every whole piece is too long, the last seven
  // bytes are a word.
  constexpr std::size_t kPiece = 80;
  constexpr std::size_t kLast = 7;
  constexpr std::size_t kSize = 10 * 1024 * 1024 + kLast;
  static_assert(kSize % kPiece == kLast);
  BinaryRun run = Compile(std::string(kSize, 'x'));
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(run.Out, kBannerLine + ClosingLine(1));
  std::string dict = Dictionary();
  ASSERT_GE(dict.size(), kDictionaryHeader);
  EXPECT_EQ(Hex(dict.substr(kDictionaryHeader)), "E1 00 18 18 18 F8 ");
}

// Writes `first` to `fd`, waits until the reader has taken all of it, then
// writes `second` and closes `fd`. The reader so meets a read that brings
// less than it asked for before the end of the data. `finished` ends the
// wait when the reader has gone.
void FeedInTwoParts(int fd, const std::string& first, const std::string& second,
                    const std::atomic<bool>& finished) {
  auto writeAll = [fd](const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  };
  writeAll(first);
  int pending = 0;
  while (!finished && ::ioctl(fd, FIONREAD, &pending) == 0 && pending > 0) {
    ::usleep(1000);
  }
  writeAll(second);
  ::close(fd);
}

// A list that crosses several buffers, and what compiling it from a
// plain file gives.
struct Reference {
  std::string list;
  BinaryRun run;
  std::string dictionary;
};

Reference CompiledFromAFile() {
  Reference reference;
  reference.list = WordList(kLargeList);
  TempDir dir;
  WriteFile(dir.Path("list.txt"), reference.list);
  reference.run =
      RunBinary(testing::LexiformBinary(), {dir.Path("list.txt"), dir.Path("out.dic")});
  reference.dictionary = ReadFile(dir.Path("out.dic")).value_or("(none)");
  return reference;
}

// The first part is far smaller than the driver's buffer.
constexpr std::size_t kFirstPart = 5000;

TEST_F(BadInputTest, FifoFedByAWriterCompilesLikeAFile) {
  Reference reference = CompiledFromAFile();
  ASSERT_EQ(reference.run.ExitStatus, 0);
  std::string fifo = dir_.Path("list.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> finished = false;
  std::thread writer([&] {
    // Opening without waiting fails until the compiler has opened the FIFO
    // for reading; a compiler that never does must not leave it waiting.
    int fd = -1;
    while (fd < 0 && !finished) {
      fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) ::usleep(1000);
    }
    if (fd < 0) return;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FeedInTwoParts(fd, reference.list.substr(0, kFirstPart),
                   reference.list.substr(kFirstPart), finished);
  });
  BinaryRun run = RunBinary(testing::LexiformBinary(), {fifo, DictPath()});
  finished = true;
  writer.join();
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(run.Out, reference.run.Out);
  EXPECT_TRUE(Dictionary() == reference.dictionary) << "the dictionary differs";
  EXPECT_EQ(dir_.Files(), (std::vector<std::string>{"list.fifo", "out.dic"}));
}

TEST_F(BadInputTest, PipeCompilesLikeAFile) {
  Reference reference = CompiledFromAFile();
  ASSERT_EQ(reference.run.ExitStatus, 0);
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  // The compiler inherits the reading end and opens it by name.
  ASSERT_EQ(::fcntl(fds[0], F_SETFD, 0), 0);
  std::atomic<bool> finished = false;
  std::thread writer([&] {
    FeedInTwoParts(fds[1], reference.list.substr(0, kFirstPart),
                   reference.list.substr(kFirstPart), finished);
  });
  BinaryRun run = RunBinary(testing::LexiformBinary(),
                            {"/dev/fd/" + std::to_string(fds[0]), DictPath()});
  finished = true;
  // With no reading end left, a writer stuck on a full pipe gets an error.
  ::close(fds[0]);
  writer.join();
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(run.Out, reference.run.Out);
  EXPECT_TRUE(Dictionary() == reference.dictionary) << "the dictionary differs";
  EXPECT_EQ(dir_.Files(), (std::vector<std::string>{"out.dic"}));
}

}  // namespace
}  // namespace lexiform
