// The driver run in-process: what only the fake can show — refused memory,
// failing console writes, each dictionary write failing, and that a fatal
// exit writes nothing more.
#include <gtest/gtest.h>

#include "driver/console.h"
#include "wordlist/lower_case.h"
#include "tests/support/fake_driver_io.h"
#include "tests/support/fake_os.h"

namespace lexiform {
namespace {

using testing::FakeDriverIo;
using testing::FakeOs;
using testing::OsCall;
using testing::RunCompiler;
using testing::ToString;

const std::string kBanner = std::string(BannerText) + "\r\n";

std::string ManyWords(int n) {
  std::string list;
  for (int i = 0; i < n; ++i) {
    list += std::string{'b', static_cast<char>('a' + i / 676 % 26),
                        static_cast<char>('a' + i / 26 % 26),
                        static_cast<char>('a' + i % 26)} + "ing\r\n";
  }
  return list;
}

TEST(LowerCaseAscii, OnlyAToZChange) {
  struct {
    std::string in, out;
  } cases[] = {{"", ""},
               {"Zebra", "zebra"},
               {"@[`{AZaz09", "@[`{azaz09"},
               {"\x8E\x90\x99X", "\x8E\x90\x99x"}};
  for (const auto& c : cases) {
    WordString word;
    word.Assign(c.in);
    LowerCaseAscii(word);
    EXPECT_EQ(word.View(), c.out);
  }
}

TEST(RunDriver, RefusedMemoryEndsWith203BeforeAnyFileIsTouched) {
  FakeOs os;
  os.SetFile("list", "be\r\n");
  FakeDriverIo io;
  io.RefuseMemory = true;
  EXPECT_EQ(RunCompiler(io, {"list", "dict"}), ExitNoMemory);
  EXPECT_EQ(io.Out, kBanner + "Runtime error 203: not enough memory for the file buffers\r\n");
  EXPECT_EQ(os.CallCount(), 0u);
  EXPECT_FALSE(os.Exists("dict"));
}

TEST(RunDriver, FailingStandardOutputEndsWithTheErrorsCode) {
  struct {
    std::size_t failingWrite;  // 1 banner, 2 first progress, 3 closing line
    Status error;
    int exitStatus;
  } cases[] = {{1, ENOSPC, ExitDiskFull}, {2, ENOSPC, ExitDiskFull},
               {3, EPIPE, EPIPE}, {1, EIO, EIO}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failingWrite);
    FakeOs os;
    os.SetFile("list", ManyWords(100));
    FakeDriverIo io;
    io.FailOutFrom(c.failingWrite, c.error);
    EXPECT_EQ(RunCompiler(io, {"list", "dict"}), c.exitStatus);
    // Standard output is what failed, so the report goes to standard error.
    EXPECT_EQ(io.Err.rfind("Runtime error " + std::to_string(c.exitStatus) + ": ", 0), 0u)
        << io.Err;
    EXPECT_EQ(io.Err.back(), '\n');
  }
}

TEST(RunDriver, EveryFailingDictionaryWriteIsReported) {
  // Large enough for the records to need several buffer loads.
  const std::string list = ManyWords(4000);
  std::vector<std::size_t> writeCalls;
  {
    FakeOs os;
    os.SetFile("list", list);
    FakeDriverIo io;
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
      FakeDriverIo io;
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
  os.SetFile("dict", "old");
  FakeDriverIo io;
  EXPECT_EQ(RunCompiler(io, {"list", "dict"}), ExitFatal);
  EXPECT_EQ(io.Out, kBanner + "Invalid character in word 3\r\n");
  EXPECT_EQ(io.Err, "");
  EXPECT_EQ(os.CountOf(OsCall::Write), 0u);
  EXPECT_EQ(os.CountOf(OsCall::Remove), 1u);
  EXPECT_EQ(os.Names(), (std::vector<std::string>{"dict", "list"}));
  EXPECT_EQ(ToString(os.File("dict")), "old");
  EXPECT_EQ(io.RemovedOnInterrupt, "");
  EXPECT_FALSE(io.InterruptsHeld);
}

TEST(RunDriver, ReadErrorMidListIsReportedAfterTheWordsBeforeIt) {
  FakeOs os;
  os.SetFile("list", ManyWords(3000));
  os.FailNth(OsCall::Read, 2, EIO);
  FakeDriverIo io;
  EXPECT_EQ(RunCompiler(io, {"list", "dict"}), ExitFatal);
  EXPECT_NE(io.Out.find("Could not read list\r\n"), std::string::npos);
  EXPECT_EQ(io.Out.find("words."), std::string::npos) << "no closing count";
}

TEST(RunDriver, ClosingTheWordListIsNotNeeded) {
  FakeOs os;
  os.SetFile("list", "be\r\n");
  os.FailNth(OsCall::Close, 1, EIO);
  FakeDriverIo io;
  EXPECT_EQ(RunCompiler(io, {"list", "dict"}), ExitSuccess);
  EXPECT_EQ(os.File("dict").size(), 2708u);
}

}  // namespace
}  // namespace lexiform
