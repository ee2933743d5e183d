// The list check on small lists read through the real line reader (over
// the in-memory operating system): which findings, on which lines, and
// the exit status.
#include <cerrno>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "programs/lint/run_lint.h"
#include "programs/lint/shown_text.h"
#include "tests/support/fake_os.h"

namespace lexiform::lint {
namespace {

using testing::FakeOs;
using testing::OsCall;

constexpr char kList[] = "list.txt";

// (kind, line) of each finding, in the order of the report.
using Found = std::vector<std::pair<std::string, int>>;

Found FindingsOf(const std::string& report) {
  static const std::regex kFindingLine(R"(^list\.txt:(\d+): ([a-z0-9-]+): )");
  Found found;
  std::size_t start = 0;
  while (start < report.size()) {
    std::size_t end = report.find('\n', start);
    std::string line = report.substr(start, end - start);
    std::smatch m;
    if (std::regex_search(line, m, kFindingLine)) found.emplace_back(m[2], std::stoi(m[1]));
    start = end == std::string::npos ? report.size() : end + 1;
  }
  return found;
}

LintRun Lint(const std::string& list) {
  FakeOs os;
  os.SetFile(kList, list);
  const char* argv[] = {"lexiform-lint", kList};
  return RunLint(2, argv);
}

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

struct LintCase {
  const char* what;
  std::string list;
  Found found;
};

void PrintTo(const LintCase& c, std::ostream* os) { *os << c.what; }

class LintTable : public ::testing::TestWithParam<LintCase> {};

TEST_P(LintTable, FindsWhatTheCompilerWouldDo) {
  const LintCase& c = GetParam();
  LintRun run = Lint(c.list);
  EXPECT_EQ(FindingsOf(run.Out), c.found) << run.Out;
  EXPECT_EQ(run.ExitStatus, c.found.empty() ? LintExitClean : LintExitProblems);
  EXPECT_EQ(run.Err, "");
}

const LintCase kLineCases[] = {
    {"clean list with CR LF", "a\r\nb\r\nbe\r\n", {}},
    {"CR alone ends lines", "b\rbe\rbed\r", {}},
    {"last line without a line end", "b\r\nbe", {}},
    {"0x1A at the very end is dropped", "b\r\nbe\x1A", {}},
    {"LF-only list is one line", "a\nab\nabc\n", {{"lf-line-end", 1}}},
    {"LF inside a CR LF list", "b\r\nbe\nbed\r\nbee\r\n", {{"lf-line-end", 2}}},
    {"empty line", "b\r\n\r\nbe\r\n", {{"empty-line", 2}}},
    {"CR CR LF is a line and an empty line", "b\r\r\nbe\r\n", {{"empty-line", 2}}},
    {"30 bytes are a word", "b\r\nb" + Repeat('x', 29) + "\r\n", {}},
    {"31 bytes are skipped", "b\r\nb" + Repeat('x', 30) + "\r\n", {{"skipped-line", 2}}},
    {"80 bytes are one line, not a line and an empty one",
     "b\r\n" + Repeat('x', 80) + "\r\n\r\nbe\r\n",
     {{"skipped-line", 2}, {"empty-line", 3}}},
    {"80 bytes at the end without a line end", "b\r\n" + Repeat('x', 80), {{"skipped-line", 2}}},
    {"81 bytes and more are taken in pieces",
     Repeat('a', 80) + "aardvark\r\n\r\nab\r\n",
     {{"long-line", 1}, {"empty-line", 2}}},
    {"160 bytes: two pieces and the line end",
     Repeat('a', 160) + "\r\n\r\n",
     {{"long-line", 1}, {"empty-line", 2}}},
};
INSTANTIATE_TEST_SUITE_P(Lines, LintTable, ::testing::ValuesIn(kLineCases));

const LintCase kByteCases[] = {
    {"byte above 0xA8 in the tail", "b\r\nb\xE1\r\n", {{"invalid-character", 2}}},
    {"byte above 0xA8 in a one-letter word or the shared prefix", "\xE1\r\n\xE1x\r\n", {}},
    {"code page 437 accents are stored", "b\r\nbored\r\nb\x81ro\r\nbutter\r\n", {}},
    {"UTF-8 e acute", "b\r\nb\xC3\xA9\r\n", {{"utf-8", 2}, {"invalid-character", 2}}},
    {"an overlong pair is not UTF-8", "b\r\nb\xC0\x80\r\n", {{"invalid-character", 2}}},
    {"a lone continuation byte is not UTF-8", "b\r\nb\x81\x81\r\n", {}},
};
INSTANTIATE_TEST_SUITE_P(Bytes, LintTable, ::testing::ValuesIn(kByteCases));

const LintCase kWordCases[] = {
    {"out of order", "b\r\nbe\r\nba\r\n", {{"out-of-order", 3}}},
    {"capitals are lowered before the order is taken", "b\r\nBe\r\nbed\r\n", {}},
    {"a word before the first a", "3d\r\n", {{"out-of-order", 1}}},
    {"consecutive duplicate in another case", "b\r\nbe\r\nBE\r\n", {{"duplicate", 3}}},
    {"duplicate across a skipped line", "b\r\nbe\r\n\r\nbe\r\n",
     {{"empty-line", 3}, {"duplicate", 4}}},
    {"duplicate after another word", "b\r\nbe\r\nbed\r\nbe\r\n",
     {{"out-of-order", 4}, {"duplicate", 4}}},
    {"the list's own a at the top", "a\r\nA\r\nb\r\n", {}},
    {"a again further down", "a\r\nab\r\na\r\n", {{"out-of-order", 3}, {"duplicate", 3}}},
    {"one-letter word missing before the next one", "b\r\nbe\r\nd\r\ndo\r\n",
     {{"missing-letter", 3}}},
    {"one-letter word missing before a longer word", "a\r\nam\r\nc\r\ncat\r\n",
     {{"missing-letter", 3}}},
    {"several missing at one word give one finding", "b\r\nbe\r\nzebra\r\n",
     {{"missing-letter", 3}}},
    {"missing letters after the last word are harmless", "b\r\nbe\r\n", {}},
    {"an accented one-letter word opens its letter's row", "b\r\nc\r\nd\r\n\x82\r\nf\r\n", {}},
    {"the seed a needs no line", "abbey\r\nb\r\n", {}},
};
INSTANTIATE_TEST_SUITE_P(Words, LintTable, ::testing::ValuesIn(kWordCases));

TEST(LintReport, SummaryCountsAsTheCompilerDoes) {
  LintRun run = Lint("a\r\nabbey\r\nabbeys\r\nacting\r\nb\r\nbored\r\nb\x81ro\r\nc\r\n");
  EXPECT_EQ(run.ExitStatus, LintExitClean);
  EXPECT_EQ(run.Out,
            "list.txt: 8 lines\n"
            "list.txt: 7 words the compiler will write, after the \"a\" it writes first\n"
            "list.txt: 5 counted words (two or more letters), the compiler's closing count\n"
            "list.txt: no problems\n");
}

TEST(LintReport, FindingShowsTheLineSafelyAndTheStop) {
  LintRun run = Lint("b\r\nbe\xE1\x01\\\r\nbe\xE1\xFF\r\n");
  EXPECT_EQ(run.ExitStatus, LintExitProblems);
  EXPECT_EQ(run.Out,
            "list.txt:2: invalid-character: byte \\xE1 at position 3, past the part shared "
            "with the previous word \"b\", cannot be stored: the compiler stops here with "
            "\"Invalid character in word 1\": \"be\\xE1\\x01\\x5C\"\n"
            "list.txt:3: invalid-character: byte \\xFF at position 4, past the part shared "
            "with the previous word \"be\\xE1\\x01\\x5C\", cannot be stored: the compiler "
            "stops here with \"Invalid character in word 2\": \"be\\xE1\\xFF\"\n"
            "list.txt: 3 lines\n"
            "list.txt: 3 words the compiler will write, after the \"a\" it writes first\n"
            "list.txt: 2 counted words (two or more letters), the compiler's closing count\n"
            "list.txt: the compiler stops at line 2 with \"Invalid character in word 1\" "
            "and leaves no usable dictionary\n"
            "list.txt: problems: 2 invalid-character\n");
}

TEST(LintReport, LfListSaysHowToConvert) {
  LintRun run = Lint("a\nab\n");
  EXPECT_NE(run.Out.find("sees almost no words"), std::string::npos);
  EXPECT_NE(run.Out.find("sed 's/$/\\r/'"), std::string::npos);
  EXPECT_NE(run.Out.find("iconv -f UTF-8 -t CP437 | sed 's/$/\\r/'"), std::string::npos);
}

TEST(LintReport, LongLineIsShownCut) {
  std::string shown = ShowSafely(Repeat('x', ShownBytesMax + 1));
  EXPECT_EQ(shown, Repeat('x', ShownBytesMax) + "...");
}

TEST(LintCommandLine, UnreadableListsAndBadArguments) {
  struct Case {
    const char* what;
    std::vector<const char*> args;
    int exit;
    const char* err;
  };
  const Case cases[] = {
      {"missing file", {"nothere.txt"}, LintExitUnreadable, "cannot open nothere.txt"},
      {"no argument", {}, LintExitUnreadable, "usage: lexiform-lint LIST"},
      {"two arguments", {kList, kList}, LintExitUnreadable, "usage: lexiform-lint LIST"},
      {"unknown option", {"--fix"}, LintExitUnreadable, "usage: lexiform-lint LIST"},
  };
  for (const Case& c : cases) {
    FakeOs os;
    os.SetFile(kList, "b\r\n");
    std::vector<const char*> argv{"lexiform-lint"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    LintRun run = RunLint(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(run.ExitStatus, c.exit) << c.what;
    EXPECT_NE(run.Err.find(c.err), std::string::npos) << c.what << ": " << run.Err;
    EXPECT_EQ(run.Out, "") << c.what;
  }
}

TEST(LintCommandLine, ReadFailureGivesNoReport) {
  FakeOs os;
  os.SetDirectory("dir");
  const char* dirArgs[] = {"lexiform-lint", "dir"};
  LintRun run = RunLint(2, dirArgs);
  EXPECT_EQ(run.ExitStatus, LintExitUnreadable);
  EXPECT_NE(run.Err.find("cannot read dir"), std::string::npos) << run.Err;
  EXPECT_EQ(run.Out, "");

  // A failure after the first buffer has been checked.
  os.SetFile(kList, Repeat('x', 20000));
  os.FailNth(OsCall::Read, 2, EIO);
  const char* listArgs[] = {"lexiform-lint", kList};
  run = RunLint(2, listArgs);
  EXPECT_EQ(run.ExitStatus, LintExitUnreadable);
  EXPECT_NE(run.Err.find("cannot read list.txt"), std::string::npos) << run.Err;
  EXPECT_EQ(run.Out, "");
}

TEST(LintCommandLine, Help) {
  const char* argv[] = {"lexiform-lint", "--help"};
  LintRun run = RunLint(2, argv);
  EXPECT_EQ(run.ExitStatus, LintExitClean);
  EXPECT_EQ(run.Out.rfind("usage: lexiform-lint LIST\n", 0), 0u);
}

}  // namespace
}  // namespace lexiform::lint
