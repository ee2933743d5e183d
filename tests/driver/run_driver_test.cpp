// The driver run in-process: what only the fake can show — refused memory,
// failing console writes, each dictionary write failing, and that a fatal
// exit writes nothing more.
#include <gtest/gtest.h>

#include "buffile/interrupt_cleanup.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "driver/console.h"
#include "tests/dictionary/record_writer.h"
#include "tests/support/compiler_run.h"
#include "tests/support/fake_os.h"
#include "tests/support/old_dictionary.h"
#include "tests/support/generated_lists.h"
#include "tests/e2e/console_text.h"

namespace lexiform {
namespace {

using testing::FakeProcessIo;
using testing::FakeOs;
using testing::ManyWords;
using testing::OsCall;
using testing::RunCompiler;
using testing::ToString;

const std::string kBanner = std::string(BannerText) + "\r\n";

// The compile loop builds records in the output buffer and tells offsets
// only for index entries; on a list that fills many buffers, with every
// kind of line the loop treats on its own (empty, too long, repeated,
// upper case, one letter, accented, plural), its dictionary is the one
// the encoder and the index builder give word by word.
TEST(RunDriver, DictionaryIsTheWordByWordEncodersAcrossManyBuffers) {
  const std::string alphabet = "aabdeeginorsty'\x81\x8E\x9A";
  std::mt19937 random(5);
  std::vector<std::string> lines;
  for (int k = 0; k < 40000; ++k) {
    std::string line(random() % 9 == 0 ? 31 + random() % 4 : 1 + random() % 12, 'a');
    for (char& c : line) c = alphabet[random() % alphabet.size()];
    if (random() % 50 == 0) line.clear();
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  for (std::size_t k = 0; k + 1 < lines.size(); k += 37) {
    lines[k + 1] = lines[k] + "s";                       // a plural
    if (k % 3 == 0 && !lines[k].empty()) {  // upper case
      lines[k][0] = static_cast<char>('A' + static_cast<unsigned char>(lines[k][0]) % 26);
    }
  }
  std::string list;
  std::vector<std::string> taken;
  std::string previous = "a";
  for (const std::string& line : lines) {
    list += line + "\r\n";
    std::string word = line;
    for (char& c : word) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (word.empty() || word.size() > 30 || word == previous) continue;
    taken.push_back(word);
    previous = word;
  }
  const testing::CompiledWords expected = testing::CompileWords(taken);
  ASSERT_GT(expected.File.size(), 10u * 9980);

  FakeOs os;
  os.SetFile("list", list);
  FakeProcessIo io;
  ASSERT_EQ(RunCompiler(io, {"list", "dict"}), ExitSuccess) << io.Out;
  EXPECT_TRUE(os.File("dict") == expected.File);
}

TEST(RunDriver, RefusedMemoryEndsWith203BeforeAnyFileIsTouched) {
  FakeOs os;
  os.SetFile("list", "be\r\n");
  FakeProcessIo io;
  io.RefuseMemory = true;
  EXPECT_EQ(RunCompiler(io, {"list", "dict"}), ExitNoMemory);
  EXPECT_EQ(io.Out, kBanner + "Runtime error 203: not enough memory for the file buffers\r\n");
  EXPECT_EQ(os.CallCount(), 0u);
  EXPECT_FALSE(os.Exists("dict"));
}

// A failed write to standard output ends the run with the error's code,
// whichever write it is: the banner, a write of collected progress
// displays, or the closing line with the displays before it.
TEST(RunDriver, FailingStandardOutputEndsWithTheErrorsCode) {
  constexpr std::uint64_t kNoTime = 0;
  constexpr std::uint64_t kEveryDisplay = ProgressIntervalNanoseconds;
  struct {
    std::uint64_t clockStep;
    std::size_t failingWrite;  // 1 is the banner
    Status error;
    int exitStatus;
  } cases[] = {{kNoTime, 1, ENOSPC, ExitDiskFull},
               {kNoTime, 2, ENOSPC, ExitDiskFull},  // the displays and the closing line
               {kNoTime, 2, EPIPE, EPIPE},
               {kEveryDisplay, 2, ENOSPC, ExitDiskFull},  // the first display
               {kEveryDisplay, 3, EPIPE, EPIPE},          // the closing line
               {kEveryDisplay, 1, EIO, EIO}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "write " << c.failingWrite << ", step " << c.clockStep);
    FakeOs os;
    os.SetFile("list", ManyWords(100));
    FakeProcessIo io;
    io.ClockStep = c.clockStep;
    io.FailOutFrom(c.failingWrite, c.error);
    EXPECT_EQ(RunCompiler(io, {"list", "dict"}), c.exitStatus);
    // Standard output is what failed, so the report goes to standard error.
    EXPECT_EQ(io.Err, "lexiform: write error: " + std::string(std::strerror(c.error)) +
                          " (runtime error " + std::to_string(c.exitStatus) + ")\n");
    EXPECT_EQ(io.Err.back(), '\n');
    EXPECT_EQ(io.OutWrites(), c.failingWrite + 1) << "only the report is tried after it";
  }
}

// Whatever the pace, standard output gets the same bytes; the displays go
// out together once the interval has passed since the last write.
TEST(RunDriver, ProgressIsWrittenAtAHumanRate) {
  const int words = 92 * 100;
  const std::string expected = testing::CompletedConsole(words);
  struct {
    std::uint64_t clockStep;
    std::size_t writes;  // banner, progress writes, closing line
  } cases[] = {
      {0, 2},  // every display waits for the closing line
      {ProgressIntervalNanoseconds / 5, 1 + 20 + 1},  // five displays a write
      {ProgressIntervalNanoseconds, 1 + 100 + 1},     // each display at once
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clockStep);
    FakeOs os;
    os.SetFile("list", ManyWords(words));
    FakeProcessIo io;
    io.ClockStep = c.clockStep;
    ASSERT_EQ(RunCompiler(io, {"list", "dict"}), ExitSuccess);
    EXPECT_EQ(io.Out, expected);
    EXPECT_EQ(io.OutPieces.size(), c.writes);
  }
}

TEST(RunDriver, EveryFailingDictionaryWriteIsReported) {
  // Large enough for the records to need several buffer loads.
  const std::string list = ManyWords(4000);
  std::vector<std::size_t> writeCalls;
  {
    FakeOs os;
    os.SetFile("list", list);
    FakeProcessIo io;
    ASSERT_EQ(RunCompiler(io, {"list", "dict"}), ExitSuccess);
    for (std::size_t k = 0; k < os.Calls().size(); ++k) {
      if (os.Calls()[k].Call == OsCall::Write) writeCalls.push_back(k + 1);
    }
  }
  ASSERT_GE(writeCalls.size(), 3u);
  for (std::size_t k : writeCalls) {
    for (bool shortWrite : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "call " << k << (shortWrite ? " short" : ""));
      FakeOs os;
      os.SetFile("list", list);
      if (shortWrite) {
        os.ShortWriteAt(k, 1);
      } else {
        os.FailCall(k, ENOSPC);
      }
      FakeProcessIo io;
      EXPECT_EQ(RunCompiler(io, {"list", "dict"}), ExitFatal);
      const std::string message = "Could not write dict\r\n";
      ASSERT_GE(io.Out.size(), message.size());
      EXPECT_EQ(io.Out.substr(io.Out.size() - message.size()), message);
    }
  }
}

TEST(RunDriver, FatalExitWritesNothingMoreAndRemovesTheNewFile) {
  FakeOs os;
  os.SetFile("list", "be\r\nby\r\nc\xE9t\r\n");
  const std::string old = testing::OldDictionary();
  os.SetFile("dict", old);
  FakeProcessIo io;
  EXPECT_EQ(RunCompiler(io, {"list", "dict"}), ExitFatal);
  EXPECT_EQ(io.Out, kBanner + "Invalid character in word 3\r\n");
  EXPECT_EQ(io.Err, "");
  EXPECT_EQ(os.CountOf(OsCall::Write), 0u);
  EXPECT_EQ(os.CountOf(OsCall::RemoveAt), 1u);
  EXPECT_EQ(os.Names(), (std::vector<std::string>{"dict", "list"}));
  EXPECT_TRUE(ToString(os.File("dict")) == old);
  EXPECT_EQ(NotedFileCount(), 0u);
  EXPECT_FALSE(InterruptsAreHeld());
}

TEST(RunDriver, ReadErrorMidListIsReportedAfterTheWordsBeforeIt) {
  FakeOs os;
  os.SetFile("list", ManyWords(3000));
  os.FailNth(OsCall::Read, 2, EIO);
  FakeProcessIo io;
  EXPECT_EQ(RunCompiler(io, {"list", "dict"}), ExitFatal);
  EXPECT_NE(io.Out.find("Could not read list\r\n"), std::string::npos);
  EXPECT_EQ(io.Out.find("words."), std::string::npos) << "no closing count";
}

TEST(RunDriver, ClosingTheWordListIsNotNeeded) {
  FakeOs os;
  os.SetFile("list", "be\r\n");
  os.FailNth(OsCall::Close, 1, EIO);
  FakeProcessIo io;
  EXPECT_EQ(RunCompiler(io, {"list", "dict"}), ExitSuccess);
  EXPECT_EQ(os.File("dict").size(), 2708u);
}

}  // namespace
}  // namespace lexiform
