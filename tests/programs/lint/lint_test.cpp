// The list check on small lists read through the real line reader (over
// the in-memory operating system): which findings, on which lines, how
// runs of them are gathered and cut short, the exit status, and the
// command line.
#include <cerrno>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "lexiform_version.h"
#include "programs/lint/list_reader.h"
#include "programs/lint/report.h"
#include "programs/lint/run_lint.h"
#include "programs/lint/escaped_bytes.h"
#include "tests/support/fake_os.h"
#include "tests/support/fake_process_io.h"

namespace lexiform::lint {
namespace {

using testing::FakeOs;
using testing::FakeProcessIo;
using testing::OsCall;

constexpr char kList[] = "list.txt";

// (kind, first line) of each finding, in the order of the report.
using Found = std::vector<std::pair<std::string, int>>;

// Turns a report back into pairs the tests can compare. A line counts as a finding only if a line
// number follows the name, so "list.txt:51-100: duplicate: ..." gives (duplicate, 51), while
// summary lines such as "list.txt: 100 lines" are passed over. The last line of a run is matched
// but dropped; tests that care about it search the text themselves.
Found FindingsOf(const std::string& report) {
  // The name is spelled out here and has to stay the same as kList, or no finding would match.
  // Digits are allowed in the kind because of "utf-8".
  static const std::regex kFindingLine(R"(^list\.txt:(\d+)(-\d+)?: ([a-z0-9-]+): )");
  Found found;
  std::size_t start = 0;
  while (start < report.size()) {
    std::size_t end = report.find('\n', start);
    std::string line = report.substr(start, end - start);
    std::smatch m;
    if (std::regex_search(line, m, kFindingLine)) found.emplace_back(m[3], std::stoi(m[1]));
    // A last line without a line end gives npos: substr has then taken the rest of the report, and
    // the loop has to end here, since npos + 1 would wrap to 0 and start over.
    start = end == std::string::npos ? report.size() : end + 1;
  }
  return found;
}

struct LintResult {
  int Exit;
  std::string Out;
  std::string Err;
};

// Runs the whole program on one list. The fake operating system is not passed to RunLint, so it
// has to be alive, with the file set, before the call. Options go before the list name, which
// keeps an option and its separate value next to each other.
LintResult Lint(const std::string& list, std::vector<const char*> options = {}) {
  FakeOs os;
  os.SetFile(kList, list);
  FakeProcessIo io;
  std::vector<const char*> argv{"lexiform-lint"};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.push_back(kList);
  int exit = RunLint(static_cast<int>(argv.size()), argv.data(), io);
  return {exit, io.Out, io.Err};
}

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// Lines joined with CR LF.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  // The last line gets its CR LF too, so an empty string among the lines becomes an empty line of
  // the list, as ManyFindings uses it.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A list as lexiform-prepare writes it: every row opened by its letter,
// words that fold alike after the plain one, words without a row last.
std::string PreparedList() {
  // "b\x82" folds to "be", so it stands right after the plain "be" and before "bed". The literal
  // "b\x82" "d" is split because a hex escape takes every hex digit that follows, and the d would
  // become part of it.
  std::vector<std::string> lines{"b", "be", "b\x82", "bed", "b\x82" "d", "c", "d", "e", "\x82",
                                 "\x82t\x82"};
  // Each letter from f to z opens its row here; without them "z's" would be reported for missing
  // letters. No line for "a" is needed, as the compiler writes that word first.
  for (char c = 'f'; c <= 'z'; ++c) lines.emplace_back(1, c);
  // "z's" still belongs to row z. The other three begin with no letter and so follow all rows, by
  // their own bytes: 0x31, 0x33, 0xA6.
  for (const char* word : {"z's", "1st", "3d", "\xA6x"}) lines.emplace_back(word);
  return Lines(lines);
}

constexpr int kClean = LintExitClean;
constexpr int kProblems = LintExitProblems;

struct LintCase {
  const char* what;
  std::string list;
  Found found;
  // Stays kClean where the findings are only notes: empty-line, skipped-duplicate and
  // accented-capital do not change the exit status.
  int exit;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LintCase. Without it a failing case would be shown as raw bytes instead of its description.
void PrintTo(const LintCase& c, std::ostream* os) { *os << c.what; }

class LintTable : public ::testing::TestWithParam<LintCase> {};

// Runs once for each row of the four tables below. The findings have to match in number, order and
// first line, and standard error has to stay empty even when the list has problems.
TEST_P(LintTable, FindsWhatTheCompilerWouldDo) {
  const LintCase& c = GetParam();
  LintResult run = Lint(c.list);
  EXPECT_EQ(FindingsOf(run.Out), c.found) << run.Out;
  EXPECT_EQ(run.Exit, c.exit) << run.Out;
  EXPECT_EQ(run.Err, "");
}

const LintCase kLineCases[] = {
    {"clean list with CR LF", "a\r\nb\r\nbe\r\n", {}, kClean},
    {"CR alone ends lines", "b\rbe\rbed\r", {}, kClean},
    {"last line without a line end", "b\r\nbe", {}, kClean},
    {"0x1A at the very end is dropped", "b\r\nbe\x1A", {}, kClean},
    {"LF-only list is one line", "a\nab\nabc\n", {{"lf-line-end", 1}}, kProblems},
    {"LF inside a CR LF list", "b\r\nbe\nbed\r\nbee\r\n", {{"lf-line-end", 2}}, kProblems},
    {"empty line is a note", "b\r\n\r\nbe\r\n", {{"empty-line", 2}}, kClean},
    {"CR CR LF is a line and an empty line", "b\r\r\nbe\r\n", {{"empty-line", 2}}, kClean},
    {"30 bytes are a word", "b\r\nb" + Repeat('x', 29) + "\r\n", {}, kClean},
    {"31 bytes are skipped", "b\r\nb" + Repeat('x', 30) + "\r\n", {{"skipped-line", 2}},
     kProblems},
    {"80 bytes are one line, not a line and an empty one",
     "b\r\n" + Repeat('x', 80) + "\r\n\r\nbe\r\n", {{"skipped-line", 2}, {"empty-line", 3}},
     kProblems},
    {"80 bytes at the end without a line end", "b\r\n" + Repeat('x', 80), {{"skipped-line", 2}},
     kProblems},
    {"81 bytes and more are taken in pieces", Repeat('a', 80) + "aardvark\r\n\r\nab\r\n",
     {{"long-line", 1}, {"empty-line", 2}}, kProblems},
    {"160 bytes: two pieces and the line end", Repeat('a', 160) + "\r\n\r\n",
     {{"long-line", 1}, {"empty-line", 2}}, kProblems},
};
INSTANTIATE_TEST_SUITE_P(Lines, LintTable, ::testing::ValuesIn(kLineCases));

// Where a byte above 0xA8 stands decides the kind: in the part that differs from the previous word
// it is invalid-character, in the shared part or a one-letter word it is not-read-back. One line
// can have two kinds: 0xC3 0xA9 is valid UTF-8, and 0xC3 is also above 0xA8. 0xC0 0xAF is an
// overlong form that UTF-8 forbids, so only the second kind remains. In the accent case "b\x81ro"
// sorts as "buro", between "bored" and "butter".
const LintCase kByteCases[] = {
    {"byte above 0xA8 in the tail", "b\r\nb\xE1\r\n", {{"invalid-character", 2}}, kProblems},
    {"byte above 0xA8 in a one-letter word or the shared prefix", "\xE1\r\n\xE1x\r\n",
     {{"not-read-back", 1}}, kProblems},
    {"token signs and control bytes read back as letters", "b\r\nb++\r\nbe\r\nbe\x09x\r\n",
     {{"not-read-back", 2}, {"not-read-back", 4}}, kProblems},
    {"code page 437 accents are stored", "b\r\nbored\r\nb\x81ro\r\nbutter\r\n", {}, kClean},
    {"UTF-8 e acute", "b\r\nb\xC3\xA9\r\n", {{"utf-8", 2}, {"invalid-character", 2}},
     kProblems},
    {"an overlong pair is not UTF-8", "b\r\nb\xC0\xAF\r\n", {{"invalid-character", 2}},
     kProblems},
    {"a lone continuation byte is not UTF-8", "b\r\nb\x81\x81\r\n", {}, kClean},
    {"an accented capital is a note", "b\r\nb\x90t\r\n", {{"accented-capital", 2}}, kClean},
    {"an accented small letter is none", "b\r\nb\x82t\r\n", {}, kClean},
};
INSTANTIATE_TEST_SUITE_P(Bytes, LintTable, ::testing::ValuesIn(kByteCases));

// A word equal to the one written just before it is skipped, a note, and an empty line between the
// two does not part them. A word seen earlier than that is written again and gets two problems,
// out-of-order and duplicate. Missing one-letter words are reported at the first word that comes
// after them: "zebra" after "be" lacks c to z but gives one finding. Row a is open from the start,
// so "abbey" may begin a list.
const LintCase kWordCases[] = {
    {"out of order", "b\r\nbe\r\nba\r\n", {{"out-of-order", 3}}, kProblems},
    {"capitals are lowered before the order is taken", "b\r\nBe\r\nbed\r\n", {}, kClean},
    {"consecutive duplicate in another case is a note", "b\r\nbe\r\nBE\r\n",
     {{"skipped-duplicate", 3}}, kClean},
    {"duplicate across a skipped line is skipped too", "b\r\nbe\r\n\r\nbe\r\n",
     {{"empty-line", 3}, {"skipped-duplicate", 4}}, kClean},
    {"duplicate after another word is written again", "b\r\nbe\r\nbed\r\nbe\r\n",
     {{"out-of-order", 4}, {"duplicate", 4}}, kProblems},
    {"the list's own a at the top", "a\r\nA\r\nb\r\n", {}, kClean},
    {"a again further down", "a\r\nab\r\na\r\n", {{"out-of-order", 3}, {"duplicate", 3}},
     kProblems},
    {"one-letter word missing before the next one", "b\r\nbe\r\nd\r\ndo\r\n",
     {{"missing-letter", 3}}, kProblems},
    {"one-letter word missing before a longer word", "a\r\nam\r\nc\r\ncat\r\n",
     {{"missing-letter", 3}}, kProblems},
    {"several missing at one word give one finding", "b\r\nbe\r\nzebra\r\n",
     {{"missing-letter", 3}}, kProblems},
    {"missing letters after the last word are harmless", "b\r\nbe\r\n", {}, kClean},
    {"an accented one-letter word opens its letter's row", "b\r\nc\r\nd\r\n\x82\r\nf\r\n", {},
     kClean},
    {"the seed a needs no line", "abbey\r\nb\r\n", {}, kClean},
};
INSTANTIATE_TEST_SUITE_P(Words, LintTable, ::testing::ValuesIn(kWordCases));

// The order of words: rows a to z by folded bytes, ties by the bytes
// themselves, and words without a row after them all.
const LintCase kOrderCases[] = {
    {"a prepared list: accents after their base letter, no-row words last",
     PreparedList(),
     {}, kClean},
    {"folded alike: the plain letter first", Lines({"b", "b\x82", "be"}),
     {{"out-of-order", 3}}, kProblems},
    {"a word without a row before a row", Lines({"b", "1st", "c"}), {{"out-of-order", 3}},
     kProblems},
    {"words without a row by their own bytes", Lines({"b", "3d", "1st"}),
     {{"out-of-order", 3}}, kProblems},
    {"a word without a row right after the seed", Lines({"3d"}), {}, kClean},
    {"an apostrophe sorts below the letters", Lines({"b", "b's", "ba"}), {}, kClean},
    {"a letter before the apostrophe is out of order", Lines({"b", "ba", "b's"}),
     {{"out-of-order", 3}}, kProblems},
};
// In these cases "b\x82" and "be" fold alike, and the tie goes to the smaller byte, 0x65 before
// 0x82. The apostrophe, 0x27, is below every letter, so "b's" belongs before "ba". "3d" may follow
// the seed directly: a word without a row asks for no one-letter words before it.
INSTANTIATE_TEST_SUITE_P(Order, LintTable, ::testing::ValuesIn(kOrderCases));

// Fifty words in order, then the same fifty again.
std::string ListTwice() {
  std::vector<std::string> words{"b"};
  for (char c = 'a'; c <= 'y'; ++c) {
    words.push_back(std::string("b") + c);
    words.push_back(std::string("b") + c + "z");
  }
  words.pop_back();
  std::vector<std::string> twice = words;
  twice.insert(twice.end(), words.begin(), words.end());
  return Lines(twice);
}

TEST(LintRuns, ARunOfRepeatsIsOneFindingWithItsCount) {
  LintResult run = Lint(ListTwice());
  EXPECT_EQ(run.Exit, kProblems);
  EXPECT_EQ(run.Out,
            "list.txt:51: out-of-order: \"b\" comes before \"by\" of line 50 in the order of "
            "words the index needs: lookups may miss the words out of order: \"b\"\n"
            "list.txt:51-100: duplicate: 50 in a row, the first: \"b\" is the same word as "
            "line 1 after lower-casing: the compiler writes it again: \"b\"\n"
            "list.txt: 100 lines\n"
            "list.txt: 100 words the compiler will write, after the \"a\" it writes first\n"
            "list.txt: 98 counted words (two or more letters), the compiler's closing count\n"
            "list.txt: problems: 1 out-of-order, 50 duplicate\n");
}

TEST(LintRuns, ARunEndsAtALineWithoutItsKind) {
  LintResult run = Lint(Lines({"b", "ba", "bb", "b", "ba", "bx", "bb", "bd"}));
  EXPECT_EQ(FindingsOf(run.Out),
            (Found{{"out-of-order", 4}, {"duplicate", 4}, {"out-of-order", 7}, {"duplicate", 7}}))
      << run.Out;
  EXPECT_NE(run.Out.find("list.txt:4-5: duplicate: 2 in a row"), std::string::npos) << run.Out;
}

// Runs that end on one line are reported in the order of their first
// lines, and those that also begin together in the order of their kinds.
TEST(LintRuns, RunsEndingTogetherComeInTheOrderOfTheirFirstLines) {
  // Line 3 is out of order; line 4 repeats line 2, line 5 line 3 and is out
  // of order again; line 6 ends both runs. Line 8 is out of order and a
  // repeat of line 1, and line 9 ends both.
  LintResult run = Lint(Lines({"b", "bz", "bc", "bz", "bc", "bzz", "c", "b", "cc"}));
  EXPECT_EQ(FindingsOf(run.Out), (Found{{"out-of-order", 3},
                                        {"duplicate", 4},
                                        {"out-of-order", 5},
                                        {"out-of-order", 8},
                                        {"duplicate", 8}}))
      << run.Out;
  EXPECT_NE(run.Out.find("list.txt:4-5: duplicate: 2 in a row"), std::string::npos) << run.Out;
}

// Ten out-of-order words, each the first of its pair, and one empty line.
std::string ManyFindings() {
  std::vector<std::string> lines{"b"};
  for (char c = 'z'; c > 'p'; --c) {
    lines.push_back(std::string("b") + c);
    lines.push_back(std::string("b") + c + "a");
  }
  lines.push_back("");
  return Lines(lines);
}

TEST(LintRuns, MaxFindingsCutsTheReportAndSaysWhatWasLeftOut) {
  LintResult run = Lint(ManyFindings(), {"--max-findings", "3"});
  EXPECT_EQ(run.Exit, kProblems);
  EXPECT_EQ(FindingsOf(run.Out), (Found{{"out-of-order", 4}, {"out-of-order", 6}, {"out-of-order", 8}}))
      << run.Out;
  // Nine out-of-order findings less the three shown leave six, and the empty line comes after the
  // cut. The totals checked next still count everything, shown or not.
  EXPECT_NE(run.Out.find("list.txt: not shown past the first 3 findings: 6 out-of-order, "
                         "1 empty-line\n"),
            std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find("list.txt: problems: 9 out-of-order\nlist.txt: notes: 1 empty-line\n"),
            std::string::npos)
      << run.Out;

  // A limit of 0 means no limit. Without the option these ten findings are also all shown, so the
  // default must not fall below ten.
  EXPECT_EQ(FindingsOf(Lint(ManyFindings(), {"--max-findings=0"}).Out).size(), 10u);
  EXPECT_EQ(FindingsOf(Lint(ManyFindings()).Out).size(), 10u);
}

TEST(LintRuns, SummaryGivesOnlyTheCounts) {
  LintResult run = Lint(ManyFindings(), {"--summary"});
  EXPECT_EQ(run.Exit, kProblems);
  // The 22 lines hold 21 words, as the empty line is not written, and 20 of them have two or more
  // letters, all but "b".
  EXPECT_EQ(run.Out,
            "list.txt: 22 lines\n"
            "list.txt: 21 words the compiler will write, after the \"a\" it writes first\n"
            "list.txt: 20 counted words (two or more letters), the compiler's closing count\n"
            "list.txt: problems: 9 out-of-order\n"
            "list.txt: notes: 1 empty-line\n");
}

TEST(LintReport, SummaryCountsAsTheCompilerDoes) {
  LintResult run = Lint("a\r\nabbey\r\nabbeys\r\nacting\r\nb\r\nbored\r\nb\x81ro\r\nc\r\n");
  EXPECT_EQ(run.Exit, kClean);
  // The list's own "a" is the word the compiler writes anyway, so 8 lines give 7 words. Without
  // "b" and "c" 5 counted words remain.
  EXPECT_EQ(run.Out,
            "list.txt: 8 lines\n"
            "list.txt: 7 words the compiler will write, after the \"a\" it writes first\n"
            "list.txt: 5 counted words (two or more letters), the compiler's closing count\n"
            "list.txt: no problems\n");
}

TEST(LintReport, FindingShowsTheLineSafelyAndTheStop) {
  LintResult run = Lint("b\r\nbe\xE1\x01\\\r\nbe\xE1\xFF\r\n");
  EXPECT_EQ(run.Exit, kProblems);
  EXPECT_EQ(run.Out,
            "list.txt:2-3: invalid-character: 2 in a row, the first: byte \\xE1 at position 3, "
            "past the part shared with the previous word \"b\", cannot be stored: the compiler "
            "stops here with \"Invalid character in word 1\": \"be\\xE1\\x01\\x5C\"\n"
            "list.txt: 3 lines\n"
            "list.txt: 3 words the compiler will write, after the \"a\" it writes first\n"
            "list.txt: 2 counted words (two or more letters), the compiler's closing count\n"
            "list.txt: the compiler stops at line 2 with \"Invalid character in word 1\" "
            "and leaves no usable dictionary\n"
            "list.txt: problems: 2 invalid-character\n");
}

TEST(LintReport, LfAndUtf8ListsNameThePreparer) {
  for (const char* list : {"a\nab\n", "b\r\nb\xC3\xA9\r\n"}) {
    LintResult run = Lint(list);
    EXPECT_NE(run.Out.find("make the compiler's list with lexiform-prepare LIST OUTPUT"),
              std::string::npos)
        << run.Out;
    EXPECT_EQ(run.Out.find("iconv"), std::string::npos) << run.Out;
    // This looks for the letters anywhere in the report, so a message with a word such as "used"
    // would fail here too.
    EXPECT_EQ(run.Out.find("sed"), std::string::npos) << run.Out;
  }
  EXPECT_NE(Lint("a\nab\n").Out.find("sees almost no words"), std::string::npos);
}

TEST(LintReport, LongLineIsShownCut) {
  // One byte over the limit is the shortest text that gets cut. The dots are added to the
  // ShownBytesMax bytes kept and do not replace any of them.
  std::string shown = ShowSafely(Repeat('x', ShownBytesMax + 1));
  EXPECT_EQ(shown, Repeat('x', ShownBytesMax) + "...");
}

TEST(LintCommandLine, BadArgumentsAndUnreadableLists) {
  struct Case {
    const char* what;
    std::vector<const char*> args;
    const char* err;
  };
  const Case cases[] = {
      {"missing file", {"nothere.txt"}, "lexiform-lint: nothere.txt: No such file or directory\n"},
      {"no argument", {}, "lexiform-lint: missing operand\n"},
      {"two lists", {kList, kList}, "lexiform-lint: extra operand 'list.txt'\n"},
      {"unknown option", {"--fix", kList}, "lexiform-lint: unrecognized option '--fix'\n"},
      {"count missing", {kList, "--max-findings"},
       "lexiform-lint: option '--max-findings' requires an argument\n"},
      {"count not a number", {"--max-findings", "ten", kList},
       "lexiform-lint: invalid number of findings 'ten'\n"},
      {"negative count", {"--max-findings=-1", kList},
       "lexiform-lint: invalid number of findings '-1'\n"},
  };
  for (const Case& c : cases) {
    FakeOs os;
    // The list exists and is clean in every case, so a failure can come only from the arguments or
    // from the one name that was never set.
    os.SetFile(kList, "b\r\n");
    FakeProcessIo io;
    std::vector<const char*> argv{"lexiform-lint"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    int exit = RunLint(static_cast<int>(argv.size()), argv.data(), io);
    EXPECT_EQ(exit, LintExitTrouble) << c.what;
    // rfind from position 0 can match only at the start, so this compares the beginning of the
    // message and lets further text follow.
    EXPECT_EQ(io.Err.rfind(c.err, 0), 0u) << c.what << ": " << io.Err;
    EXPECT_EQ(io.Out, "") << c.what;
  }
}

TEST(LintCommandLine, OptionsMayFollowTheListAndDashDashEndsThem) {
  FakeOs os;
  os.SetFile(kList, "b\r\n\r\n");
  os.SetFile("--summary", "b\r\n\r\n");
  FakeProcessIo after;
  const char* afterArgs[] = {"lexiform-lint", kList, "--summary"};
  EXPECT_EQ(RunLint(3, afterArgs, after), LintExitClean);
  EXPECT_EQ(after.Out.rfind("list.txt: 2 lines\n", 0), 0u) << after.Out;

  FakeProcessIo named;
  const char* namedArgs[] = {"lexiform-lint", "--", "--summary"};
  EXPECT_EQ(RunLint(3, namedArgs, named), LintExitClean);
  // After "--" the same word is a file name. The finding at the top of the output shows both that
  // this file was read and that the summary option was not in force.
  EXPECT_EQ(named.Out.rfind("--summary:2: empty-line: ", 0), 0u) << named.Out;
}

TEST(LintCommandLine, ReadFailureGivesNoSummary) {
  FakeOs os;
  os.SetDirectory("dir");
  FakeProcessIo io;
  const char* dirArgs[] = {"lexiform-lint", "dir"};
  EXPECT_EQ(RunLint(2, dirArgs, io), LintExitTrouble);
  EXPECT_EQ(io.Err, "lexiform-lint: dir: Is a directory\n");
  EXPECT_EQ(io.Out, "");

  // A failure after the first buffer has been checked.
  os.SetFile(kList, Repeat('x', 20000));
  // The list has to be longer than one read returns, or the failure would not fall in the middle
  // of it.
  os.FailNth(OsCall::Read, 2, EIO);
  FakeProcessIo listIo;
  const char* listArgs[] = {"lexiform-lint", kList};
  EXPECT_EQ(RunLint(2, listArgs, listIo), LintExitTrouble);
  EXPECT_EQ(listIo.Err, "lexiform-lint: list.txt: Input/output error\n");
  // Output need not be empty here, since findings from the first buffer may already be written.
  // Only the summary, known by its count of lines, must be missing: it would pass off part of a
  // list as the whole.
  EXPECT_EQ(listIo.Out.find(" lines\n"), std::string::npos) << listIo.Out;
}

TEST(LintCommandLine, FailedReportIsTrouble) {
  FakeOs os;
  os.SetFile(kList, ManyFindings());
  FakeProcessIo io;
  io.FailOutFrom(1, ENOSPC);
  const char* argv[] = {"lexiform-lint", kList};
  // The list alone would give LintExitProblems; a report that could not be written has to take
  // precedence over that.
  EXPECT_EQ(RunLint(2, argv, io), LintExitTrouble);
  EXPECT_EQ(io.Err, "lexiform-lint: write error: No space left on device\n");
}

TEST(LintCommandLine, HelpAndVersionOnStandardOutput) {
  FakeProcessIo help;
  const char* helpArgs[] = {"lexiform-lint", "--help"};
  // No list is named and no fake file system is set up: help and version have to be answered
  // before any file is needed.
  EXPECT_EQ(RunLint(2, helpArgs, help), LintExitClean);
  EXPECT_EQ(help.Out.rfind("Usage: lexiform-lint [OPTION]... LIST\n", 0), 0u);
  EXPECT_EQ(help.Err, "");

  FakeProcessIo version;
  const char* versionArgs[] = {"lexiform-lint", "--version"};
  EXPECT_EQ(RunLint(2, versionArgs, version), LintExitClean);
  EXPECT_EQ(version.Out, std::string("lexiform-lint (LEXIFORM) ") + LexiformVersion + "\n");
}

// The check that gathers the words seen only from the first word out of
// order, reading the list again up to there, held against the plain one
// that gathers every word from the start: the same report, byte for byte.
std::string ReportOf(const std::string& list, bool readAgain, std::size_t seenBlocks,
                     std::int64_t maxFindings) {
  FakeOs os;
  os.SetFile(kList, list);
  FakeProcessIo io;
  LineOutput out(io, LineEnding::Lf);
  ReportOptions options;
  options.MaxFindings = maxFindings;
  ReportWriter report(out, kList, options);
  ListReadAgain again(kList);
  // With a null pointer the checker gathers every word from the start. With the second reader it
  // can wait: as long as the words rise, an equal word can only be the one just before, so no
  // table is needed until the first word out of order. The reader knows only the list's name, so
  // the file must stay in place during the check.
  ListChecker checker(report, seenBlocks, readAgain ? &again : nullptr);
  ListReadResult read = ReadList(kList, checker, [] { return false; });
  EXPECT_EQ(read.End, ReadEnd::Complete);
  // Makes sure the two ways were really taken: with rereading, words are gathered exactly when
  // something was out of order. Without this check the reports could agree merely because both
  // runs did the same.
  EXPECT_EQ(checker.GathersWords(), !readAgain || checker.CountOf(FindingKind::OutOfOrder) > 0);
  report.Summary(checker);
  // Has to come after the summary and before io.Out is read, so that nothing is still waiting in
  // the line output.
  out.Flush();
  return io.Out;
}

// Words in the order of words: b, then b and two letters.
std::vector<std::string> OrderedWords() {
  // 1 + 26 * 26 = 677 words, strictly rising, so a list made of them has no findings until
  // WithProblem adds one.
  std::vector<std::string> words{"b"};
  for (char x = 'a'; x <= 'z'; ++x) {
    for (char y = 'a'; y <= 'z'; ++y) words.push_back(std::string("b") + x + y);
  }
  return words;
}

// The ordered words with `problem` applied at line `at` (counting from 1).
std::string WithProblem(const std::string& problem, std::size_t at) {
  std::vector<std::string> words = OrderedWords();
  // The swap reads the word after index i, so `at` may be at most one less than the number of
  // words; the test stays within that with size - 2.
  std::size_t i = at - 1;
  std::string text;
  auto lines = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) text += words[k] + "\r\n";
  };
  lines(0, i);
  if (problem == "swap") {
    text += words[i + 1] + "\r\n" + words[i] + "\r\n";
    lines(i + 2, words.size());
  } else if (problem == "repeat") {
    text += words[i / 2] + "\r\n";
    lines(i, words.size());
  } else if (problem == "again") {
    // The list runs on to its end, and only then do its first i words come again, so the first
    // word out of order is found late and the second reading is nearly a whole one.
    lines(i, words.size());
    lines(0, i);
  } else if (problem == "long line") {
    // UTF-8 across the first piece's end, an LF in the second piece.
    text += Repeat('q', 79) + "\xC3\xA9" + Repeat('r', 40) + "\n" + Repeat('s', 50) + "\r\n";
    lines(i, words.size());
  } else if (problem == "lf") {
    text += words[i] + "\n";
    lines(i + 1, words.size());
  } else if (problem == "unstorable") {
    // The plain word follows its own longer form, so the line after the unstorable one is out of
    // order as well.
    text += words[i] + "\xE1\r\n";
    lines(i, words.size());
  } else if (problem == "twin") {
    // The same word follows across an empty line: a skipped duplicate, with the order kept.
    text += words[i] + "\r\n\r\n";
    lines(i, words.size());
  }
  // For "none" no branch applies, and the text is just the clean words before line `at`.
  return text;
}

TEST(LintReadAgain, SameReportAsGatheringFromTheStart) {
  const std::size_t size = OrderedWords().size();
  for (const char* problem :
       {"swap", "repeat", "again", "long line", "lf", "unstorable", "twin", "none"}) {
    for (std::size_t at : {std::size_t{2}, size / 2, size - 2}) {
      std::string list = WithProblem(problem, at);
      // 0 shows all findings; 2 also compares what the reports say about the findings left out.
      for (std::int64_t maxFindings : {0, 2}) {
        EXPECT_EQ(ReportOf(list, true, SeenWords::MaxArenaBlocks, maxFindings),
                  ReportOf(list, false, SeenWords::MaxArenaBlocks, maxFindings))
            << problem << " at line " << at;
      }
    }
  }
}

TEST(LintReadAgain, AFullTableIsToldAtTheSameLine) {
  // More words than one block of the table holds, then all of them again.
  std::string words;
  for (char a = 'a'; a <= 'z'; ++a) {
    for (char b = 'a'; b <= 'z'; ++b) {
      for (char c = 'a'; c <= 'z'; ++c) {
        // The last letters rise as well, so the first copy is in order throughout: 26 * 26 * 26 *
        // 6 = 105456 words of seven bytes each.
        for (char d : {'a', 'e', 'i', 'm', 'q', 'z'}) words += std::string("b") + a + b + c + d + "xx\r\n";
      }
    }
  }
  std::string list = "b\r\n" + words + words;
  std::string plain = ReportOf(list, false, 1, 5);
  EXPECT_NE(plain.find("words are too many to hold"), std::string::npos) << plain;
  // The plain check fills its one block while it reads the first copy. The other gathers nothing
  // until the second copy begins and fills its block only while rereading, yet it has to report
  // the same.
  EXPECT_EQ(ReportOf(list, true, 1, 5), plain);
}

TEST(LintReadAgain, AFailedSecondReadingIsAFailedRead) {
  FakeOs os;
  // Only the last word, "ba", is out of order, so the second reading is asked for when the first
  // has already passed every other line.
  os.SetFile(kList, Lines({"b", "bc", "bd", "ba"}));
  // The first reading takes the whole list in one read; the second
  // reading, at the word out of order, fails.
  os.FailNth(OsCall::Read, 2, EIO);
  FakeProcessIo io;
  const char* argv[] = {"lexiform-lint", kList};
  EXPECT_EQ(RunLint(2, argv, io), LintExitTrouble);
  EXPECT_EQ(io.Err, "lexiform-lint: list.txt: Input/output error\n");
  EXPECT_EQ(io.Out.find(" lines\n"), std::string::npos) << io.Out;
}

}  // namespace
}  // namespace lexiform::lint
