// The lexiform binary on real files: console bytes, exit status and the
// dictionary it writes.
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "driver/console.h"
#include "tests/e2e/console_text.h"
#include "tests/e2e/run_binary.h"

namespace lexiform {
namespace {

using testing::BinaryOptions;
using testing::ClosingLine;
using testing::Hex;
using testing::kBannerLine;
using testing::kDictionaryHeader;
using testing::ReadFile;
using testing::RunBinary;
using testing::TempDir;
using testing::WriteFile;




// The dictionary's records, after the header.
std::string Records(const std::string& dictionary) {
  // The length test keeps substr from throwing on a short file. A missing dictionary, read as
  // "(none)", also ends up here, and "(short)" can match no hex dump.
  return dictionary.size() < kDictionaryHeader ? "(short)" : Hex(dictionary.substr(kDictionaryHeader));
}

class CompileTest : public ::testing::Test {
 protected:
  // Does not judge the run; callers check status and output. An out.dic from an earlier call in
  // the same test is still there when the next run starts.
  testing::BinaryRun Compile(const std::string& list,
                             const BinaryOptions& options = {}) {
    WriteFile(dir_.Path("list.txt"), list);
    return RunBinary(testing::LexiformBinary(), {ListPath(), DictPath()}, options);
  }
  std::string ListPath() const { return dir_.Path("list.txt"); }
  std::string DictPath() const { return dir_.Path("out.dic"); }
  std::string Dictionary() const { return ReadFile(DictPath()).value_or("(none)"); }

  TempDir dir_;
};

// Five words count: abbey, abbeys, acting, bored and b\x81ro; the one-letter lines do not. In the
// records, a word's first byte is the number of letters shared with the word before, and the high
// bit marks its last byte: 01 63 74 A3 is acting, one shared letter, then c, t and a single code
// for "ing". The plural abbeys takes just the byte 21, and one-letter words are a lone byte, such
// as E2 for b.
TEST_F(CompileTest, WorkedExample) {
  auto run = Compile("a\r\nabbey\r\nabbeys\r\nacting\r\nb\r\nbored\r\nb\x81ro\r\nc\r\n");
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(run.Out, kBannerLine + ClosingLine(5));
  std::string dict = Dictionary();
  ASSERT_EQ(dict.size(), 2723u);
  EXPECT_EQ(Records(dict), "E1 01 02 65 F9 21 01 63 74 A3 E2 01 28 A2 01 31 72 EF E3 ");
  // Header entries are 32-bit little-endian file offsets, 26 for each first letter. These are
  // (a,a), (a,b) and (a,c): 2704 is the seed record, 2705 abbey, and 2710 acting, after abbey's
  // four bytes and the one for abbeys.
  EXPECT_EQ(Hex(dict.substr(0, 12)), "90 0A 00 00 91 0A 00 00 96 0A 00 00 ");
  // Byte 308 is entry 77, or 2 * 26 + 25: (c,z), filled with 2722, the offset of the last record,
  // c. The next entry, (d,a), stays zero because no word starts with d.
  EXPECT_EQ(Hex(dict.substr(308, 8)), "A2 0A 00 00 00 00 00 00 ");
}

// Lists whose dictionary differs only in its records.
struct ListCase {
  const char* what;
  std::string list;
  std::string records;
  int counted;
};

// Only a repeat of the word just taken is dropped, so be, by, be counts three, while skipped lines
// between cat and Cat do not hide the repeat. A doubled letter packs into one byte: thirty q's
// become fourteen 11s and a final 91. The 85-byte line loses its first 80 bytes as too long, and
// the other five, bbbbb, give 02 02 E2.
const ListCase kListCases[] = {
    {"empty list", "", "E1 ", 0},
    {"first line A is the seed word", "A\r\nb\r\n", "E1 E2 ", 0},
    {"case-only duplicates", "Apple\r\napple\r\nAPPLE\r\n", "E1 01 10 6C E5 ", 1},
    {"duplicate across skipped lines",
     "cat\r\n\r\n" + std::string(31, 'x') + "\r\nCat\r\n", "E1 00 63 AB ", 1},
    {"a word again after another word", "be\r\nby\r\nbe\r\n",
     "E1 00 62 E5 01 F9 01 E5 ", 3},
    {"30 bytes compiled, 31 skipped",
     std::string(31, 'q') + "\r\n" + std::string(30, 'q') + "\r\n",
     "E1 00 11 11 11 11 11 11 11 11 11 11 11 11 11 11 91 ", 1},
    {"an 85-byte line arrives in pieces", std::string(85, 'b') + "\r\n",
     "E1 00 02 02 E2 ", 1},
    {"last line without a line end", "b\r\nbe", "E1 E2 01 E5 ", 1},
    {"LF-only line ends are not split", "ab\ncd\n", "E1 01 62 0A 63 64 8A ", 1},
    {"0x1A at the very end", "be\r\nbee\x1A", "E1 00 62 E5 02 E5 ", 2},
    {"CR alone ends lines", "be\rbed\r", "E1 00 62 E5 02 E4 ", 2},
    {"letters lowered, accented capitals kept", "Zebra\r\n\x90tude\r\n",
     "E1 00 7A 65 62 72 E1 00 40 74 75 64 E5 ", 2},
};

TEST_F(CompileTest, ListCases) {
  for (const ListCase& c : kListCases) {
    SCOPED_TRACE(c.what);
    auto run = Compile(c.list);
    EXPECT_EQ(run.ExitStatus, 0);
    EXPECT_EQ(run.Out, kBannerLine + ClosingLine(c.counted));
    EXPECT_EQ(Records(Dictionary()), c.records);
  }
}

TEST_F(CompileTest, EmptyListGivesTheSeedAndRowA) {
  auto run = Compile("");
  std::string dict = Dictionary();
  ASSERT_EQ(dict.size(), 2705u);
  EXPECT_EQ(run.Out, kBannerLine + "     0 words.\r\n");
  std::string rowA;
  // The explicit length 4 is needed because the entry, 2704 in little-endian order, contains NUL
  // bytes that would end a plain literal.
  for (int i = 0; i < 26; ++i) rowA += std::string("\x90\x0A\0\0", 4);
  EXPECT_EQ(dict.substr(0, 104), rowA);
  // The other 25 rows, 2600 bytes, are zero.
  EXPECT_EQ(dict.substr(104, kDictionaryHeader - 104), std::string(kDictionaryHeader - 104, '\0'));
}

// Counts in base 26 behind a b: 0 gives baa, 27 gives bbb, 183 gives bhb. The words are sorted and
// distinct up to n = 676; beyond that they start again at baa.
std::string CountedWords(int n) {
  std::string list;
  for (int i = 0; i < n; ++i) {
    list += std::string{'b', static_cast<char>('a' + i / 26 % 26),
                        static_cast<char>('a' + i % 26)} + "\r\n";
  }
  return list;
}

TEST_F(CompileTest, ProgressEveryNinetyTwoCountedWords) {
  // The backspaces return the cursor to the start of the six-character count, so the next display
  // or the closing line overwrites it.
  const std::string back(6, '\b');
  struct {
    int words;
    std::string progress;
  } cases[] = {
      {91, ""},
      {92, "    92" + back},
      {184, "    92" + back + "   184" + back},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    // One-letter words are written but not counted.
    auto run = Compile("b\r\n" + CountedWords(c.words) + "c\r\n");
    EXPECT_EQ(run.ExitStatus, 0);
    EXPECT_EQ(run.Out, kBannerLine + c.progress + ClosingLine(c.words));
  }
}

// The number reported is the counted words so far plus one: be and by count, the one-letter b does
// not, so the fourth line is word 3.
TEST_F(CompileTest, InvalidCharacterStopsWithTheWordsNumber) {
  auto run = Compile("b\r\nbe\r\nby\r\nc\xE1t\r\n");
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(run.Out, kBannerLine + "Invalid character in word 3\r\n");
  // A failed run leaves no dictionary behind, and no new file either.
  EXPECT_EQ(Dictionary(), "(none)");
  EXPECT_EQ(dir_.Files(), (std::vector<std::string>{"list.txt"}));
}

// A directory can be opened for reading on Linux but not read, so this reaches the read error
// rather than "Could not open".
TEST_F(CompileTest, ReadErrorIsReportedNotCompiledAsTheEnd) {
  auto run = RunBinary(testing::LexiformBinary(), {dir_.Dir(), DictPath()});
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(run.Out, kBannerLine + "Could not read " + dir_.Dir() + "\r\n");
}

// /dev/full opens normally and then refuses each write with ENOSPC.
TEST_F(CompileTest, WriteErrorOnTheDictionaryIsReported) {
  WriteFile(ListPath(), "be\r\n");
  auto run = RunBinary(testing::LexiformBinary(), {ListPath(), "/dev/full"});
  EXPECT_EQ(run.ExitStatus, 1);
  // The first write-out comes when the header is rewritten, after the count.
  EXPECT_EQ(run.Out, kBannerLine + ClosingLine(1) + "Could not write /dev/full\r\n");
}

TEST_F(CompileTest, StandardOutputFullEndsWith101) {
  WriteFile(ListPath(), "be\r\n");
  BinaryOptions options;
  options.StdoutPath = "/dev/full";
  auto run = RunBinary(testing::LexiformBinary(), {ListPath(), DictPath()}, options);
  EXPECT_EQ(run.ExitStatus, 101);
  EXPECT_EQ(run.Err, "lexiform: write error: No space left on device (runtime error 101)\n");
}

// No writer ever opens this FIFO, so without the interrupt the run would wait in open for good.
TEST_F(CompileTest, InterruptWhileWaitingOnAFifoEndsWith255) {
  std::string fifo = dir_.Path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  BinaryOptions options;
  // The banner comes after the handler is in place and before the open
  // that waits for a writer.
  options.OnFirstOutput = [](int pid) { ::kill(pid, SIGINT); };
  auto run = RunBinary(testing::LexiformBinary(), {fifo, DictPath()}, options);
  EXPECT_EQ(run.ExitStatus, 255);
  EXPECT_EQ(run.Out, kBannerLine);
}

// The list is WorkedExample's, so the dictionary must have the same size, 2723 bytes.
TEST_F(CompileTest, WordListThroughAPipe) {
  BinaryOptions options;
  options.Stdin = "a\r\nabbey\r\nabbeys\r\nacting\r\nb\r\nbored\r\nb\x81ro\r\nc\r\n";
  auto run = RunBinary(testing::LexiformBinary(), {"/dev/stdin", DictPath()}, options);
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(Dictionary().size(), 2723u);
}

TEST_F(CompileTest, NamesLongerThanEightyBytesAreUsedWhole) {
  std::string longName = dir_.Path(std::string(100, 'd') + ".dic");
  WriteFile(ListPath(), "be\r\n");
  auto run = RunBinary(testing::LexiformBinary(), {ListPath(), longName});
  EXPECT_EQ(run.ExitStatus, 0);
  // 2704 header bytes, the seed's E1 and the three bytes of be: 00 62 E5.
  EXPECT_EQ(ReadFile(longName).value_or("").size(), 2708u);
  EXPECT_EQ(dir_.Files().size(), 2u) << "no file of a shortened name";
  std::string missing = dir_.Path(std::string(120, 'm'));
  run = RunBinary(testing::LexiformBinary(), {missing, DictPath()});
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(run.Out, kBannerLine + "Could not open " + missing + "\r\n");
}

struct ArgumentCase {
  const char* what;
  std::vector<std::string> args;  // "LIST" and "DICT" stand for the paths
  std::string tail;               // console after the banner
  int exitStatus;
  // Whether out.dic must exist after the run.
  bool dictionary;
};

TEST_F(CompileTest, Arguments) {
  WriteFile(ListPath(), "be\r\n");
  std::string missing = dir_.Path("missing.txt");
  // With one readable argument the list opens and the empty dictionary name is what fails; with
  // one missing argument the message names the list, which shows that it is opened first. A third
  // argument is ignored.
  const ArgumentCase cases[] = {
      {"no argument", {}, testing::kUsageLine + "Could not open \r\n", 1, false},
      {"one readable argument", {"LIST"}, testing::kUsageLine + "Could not open \r\n", 1, false},
      {"one missing argument", {missing}, testing::kUsageLine + "Could not open " + missing + "\r\n", 1,
       false},
      {"missing list", {missing, "DICT"}, "Could not open " + missing + "\r\n", 1, false},
      {"three arguments", {"LIST", "DICT", "extra"}, ClosingLine(1), 0, true},
      {"dictionary in a missing directory", {"LIST", dir_.Path("no/such.dic")},
       "Could not open " + dir_.Path("no/such.dic") + "\r\n", 1, false},
      {"dictionary is the word list", {"LIST", "LIST"},
       "Could not open " + ListPath() + "\r\n", 1, false},
  };
  for (const ArgumentCase& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink(DictPath().c_str());
    std::vector<std::string> args;
    for (const std::string& a : c.args) {
      // Only a whole argument is replaced, since the paths are not known until the fixture has its
      // directory.
      args.push_back(a == "LIST" ? ListPath() : a == "DICT" ? DictPath() : a);
    }
    auto run = RunBinary(testing::LexiformBinary(), args);
    EXPECT_EQ(run.ExitStatus, c.exitStatus);
    EXPECT_EQ(run.Out, kBannerLine + c.tail);
    EXPECT_EQ(ReadFile(DictPath()).has_value(), c.dictionary);
    // Checked after each case because the list is written only once, and the last case names it as
    // the dictionary too.
    EXPECT_EQ(ReadFile(ListPath()), "be\r\n") << "the word list is never touched";
  }
}

TEST_F(CompileTest, SampleListCompiles) {
  auto run = RunBinary(testing::LexiformBinary(),
                       {std::string(LEXIFORM_SOURCE_DIR) + "/samples/words.txt", DictPath()});
  EXPECT_EQ(run.ExitStatus, 0);
  // The seed alone is one byte, so more than 26 bytes of records shows that words from the sample
  // were compiled; the exact contents are left open.
  EXPECT_GT(Dictionary().size(), kDictionaryHeader + 26);
}

}  // namespace
}  // namespace lexiform
