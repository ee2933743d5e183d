// lexiform-lint as a program on real files, beside the compiler it
// predicts: the shipped sample is clean, an LF-only list is caught, the
// counts and the stop the lint announces are the ones the compiler then
// shows, and the program keeps the companions' conventions.
#include <fcntl.h>
#include <unistd.h>

#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/run_binary.h"

namespace lexiform {
namespace {

using testing::ReadFile;
using testing::RunBinary;
using testing::TempDir;
using testing::WriteFile;

// Both paths come from the build, which knows where it put the binaries.
std::string LintBinary() { return LEXIFORM_LINT_PATH; }
std::string CompilerBinary() { return LEXIFORM_COMPILER_PATH; }

std::string Sample() {
  return ReadFile(std::string(LEXIFORM_SOURCE_DIR) + "/samples/words.txt").value();
}

std::string WithoutCr(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

// The last number matched by `pattern`'s first group, or -1.
long LastNumber(const std::string& text, const std::regex& pattern) {
  long number = -1;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    number = std::stol((*it)[1]);
  }
  return number;
}

TEST(LintBinary, SampleListIsClean) {
  std::string sample = std::string(LEXIFORM_SOURCE_DIR) + "/samples/words.txt";
  auto run = RunBinary(LintBinary(), {sample});
  EXPECT_EQ(run.ExitStatus, 0) << run.Out << run.Err;
  EXPECT_NE(run.Out.find(sample + ": no problems\n"), std::string::npos) << run.Out;
}

TEST(LintBinary, LfOnlyListIsCaught) {
  TempDir dir;
  WriteFile(dir.Path("lf.txt"), WithoutCr(Sample()));
  auto run = RunBinary(LintBinary(), {dir.Path("lf.txt")});
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_NE(run.Out.find(dir.Path("lf.txt") + ":1: lf-line-end: "), std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find("lexiform-prepare"), std::string::npos) << run.Out;
}

TEST(LintBinary, ErrorsOnStandardErrorInTheCommonForm) {
  TempDir dir;
  auto missing = RunBinary(LintBinary(), {dir.Path("none.txt")});
  EXPECT_EQ(missing.ExitStatus, 2);
  EXPECT_EQ(missing.Out, "");
  EXPECT_EQ(missing.Err, "lexiform-lint: " + dir.Path("none.txt") + ": No such file or directory\n");

  auto usage = RunBinary(LintBinary(), {"--frob"});
  EXPECT_EQ(usage.ExitStatus, 2);
  EXPECT_EQ(usage.Out, "");
  EXPECT_EQ(usage.Err,
            "lexiform-lint: unrecognized option '--frob'\n"
            "Try 'lexiform-lint --help' for more information.\n");
}

TEST(LintBinary, HelpAndVersionOnStandardOutput) {
  for (const char* option : {"--help", "--version"}) {
    auto run = RunBinary(LintBinary(), {option});
    EXPECT_EQ(run.ExitStatus, 0) << option;
    EXPECT_NE(run.Out.find("lexiform-lint"), std::string::npos) << option;
    EXPECT_EQ(run.Err, "") << option;
  }
}

TEST(LintBinary, ReportLinesEndInLf) {
  TempDir dir;
  WriteFile(dir.Path("list.txt"), "b\r\n\r\nbe\r\n");
  auto run = RunBinary(LintBinary(), {dir.Path("list.txt")});
  EXPECT_EQ(run.ExitStatus, 0) << run.Out;
  EXPECT_NE(run.Out.find(":2: empty-line: "), std::string::npos) << run.Out;
  EXPECT_EQ(run.Out.find('\r'), std::string::npos) << run.Out;
}

TEST(LintBinary, FullDiskIsTrouble) {
  TempDir dir;
  WriteFile(dir.Path("list.txt"), Sample());
  testing::BinaryOptions toFull;
  toFull.StdoutPath = "/dev/full";
  auto run = RunBinary(LintBinary(), {dir.Path("list.txt")}, toFull);
  EXPECT_EQ(run.ExitStatus, 2);
  EXPECT_EQ(run.Err, "lexiform-lint: write error: No space left on device\n");
}

// lexiform-lint under an address-space limit (ulimit -v, in KiB).
testing::BinaryRun LintWithin(long kib, const std::string& list) {
  return RunBinary("/bin/sh", {"-c", "ulimit -v " + std::to_string(kib) + " && exec \"$0\" \"$@\"",
                               LintBinary(), list});
}

constexpr long kSmallAddressSpaceKib = 16 * 1024;

// One line of 256 MiB (a sparse file of NUL bytes, no line end) under a
// 16 MiB limit: the line is judged from its first bytes and its counts,
// never held.
TEST(LintBinary, AHugeLineIsCheckedInSmallMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space limit cannot run programs built with AddressSanitizer";
#endif
  constexpr off_t kLineBytes = off_t{256} << 20;
  TempDir dir;
  std::string path = dir.Path("huge.txt");
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, kLineBytes), 0);
  ::close(fd);
  auto run = LintWithin(kSmallAddressSpaceKib, path);
  EXPECT_EQ(run.ExitStatus, 1) << run.Err;
  EXPECT_EQ(run.Err, "");
  EXPECT_NE(run.Out.find(path + ":1: long-line: " + std::to_string(kLineBytes) + " bytes, "),
            std::string::npos)
      << run.Out.substr(0, 300);
  EXPECT_NE(run.Out.find(path + ": 1 lines\n"), std::string::npos) << run.Out.substr(0, 300);
}

// Two million different words after one out of order: the words seen must
// be held from there on, and under a 16 MiB limit they cannot be. The
// failure is reported, with the findings made so far, and is no abort.
TEST(LintBinary, ExhaustedMemoryIsReported) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space limit cannot run programs built with AddressSanitizer";
#endif
  constexpr int kWords = 2'000'000;
  std::string list = "zz\r\n";
  list.reserve(std::size_t{12} * kWords);
  for (int i = 0; i < kWords; ++i) {
    std::string word = "b";
    for (int n = i; n != 0 || word.size() == 1; n /= 26) word += static_cast<char>('a' + n % 26);
    list += word + "\r\n";
  }
  TempDir dir;
  WriteFile(dir.Path("many.txt"), list);
  auto run = LintWithin(kSmallAddressSpaceKib, dir.Path("many.txt"));
  EXPECT_EQ(run.ExitStatus, 2) << run.Out.substr(0, 300);
  EXPECT_EQ(run.Err, "lexiform-lint: memory exhausted\n");
  EXPECT_NE(run.Out.find(dir.Path("many.txt") + ":2: out-of-order: "), std::string::npos)
      << run.Out.substr(0, 300);
  EXPECT_EQ(run.Out.find(" lines\n"), std::string::npos);
}

struct AgreementCase {
  const char* what;
  std::string list;
};

void PrintTo(const AgreementCase& c, std::ostream* os) { *os << c.what; }

class LintAgreesWithCompiler : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(LintAgreesWithCompiler, OnCountAndStop) {
  TempDir dir;
  WriteFile(dir.Path("list.txt"), GetParam().list);
  auto lint = RunBinary(LintBinary(), {dir.Path("list.txt")});
  auto compile = RunBinary(CompilerBinary(), {dir.Path("list.txt"), dir.Path("out.dic")});

  static const std::regex kStop(R"(stops at line \d+ with "Invalid character in word (\d+)\")");
  static const std::regex kCompilerStop(R"(Invalid character in word (\d+)\r\n)");
  long stop = LastNumber(lint.Out, kStop);
  EXPECT_EQ(stop, LastNumber(compile.Out, kCompilerStop)) << lint.Out << compile.Out;
  if (stop < 0) {
    static const std::regex kCounted(R"(: (\d+) counted words)");
    static const std::regex kClosing(R"((\d+) words\.\r\n)");
    EXPECT_EQ(compile.ExitStatus, 0) << compile.Out;
    EXPECT_EQ(LastNumber(lint.Out, kCounted), LastNumber(compile.Out, kClosing))
        << lint.Out << compile.Out;
  } else {
    EXPECT_EQ(compile.ExitStatus, 1);
    EXPECT_EQ(lint.ExitStatus, 1);
  }
}

const AgreementCase kAgreementCases[] = {
    {"sample list", Sample()},
    {"LF-only sample", WithoutCr(Sample())},
    {"long, skipped, empty and repeated lines",
     "a\r\n" + std::string(85, 'b') + "\r\nbe\r\nBE\r\n\r\n" + std::string(40, 'c') +
         "\r\nbed\r\nbe\r\nb\r\n"},
    {"a line of exactly 80 bytes", std::string(80, 'x') + "\r\nxy\r\n"},
    {"byte the compiler cannot store", "a\r\nab\r\nb\r\nb\xE1t\r\nc\r\n"},
    {"UTF-8 list", "a\r\nab\r\ncaf\xC3\xA9\r\n"},
};
INSTANTIATE_TEST_SUITE_P(Lists, LintAgreesWithCompiler, ::testing::ValuesIn(kAgreementCases));

}  // namespace
}  // namespace lexiform
