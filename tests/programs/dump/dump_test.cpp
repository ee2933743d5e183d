// lexiform-dump on dictionaries the real compiler wrote, and on damaged
// copies of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "dictionary/dictionary_format.h"
#include "tests/dictionary/word_lists.h"
#include "tests/programs/program_runs.h"

namespace lexiform {
namespace {

using testing::BinaryRun;
using testing::ReadFile;
using testing::RunBinary;
using testing::TempDir;
using testing::WriteFile;

constexpr std::size_t kHeader = 2704;
const char kWorkedExample[] = "a\r\nabbey\r\nabbeys\r\nacting\r\nb\r\nbored\r\nb\x81ro\r\nc\r\n";

class DumpTest : public ::testing::Test {
 protected:
  BinaryRun Dump(const std::vector<std::string>& args) {
    return RunBinary(LEXIFORM_DUMP_BINARY, args);
  }
  // Compiles `list` and returns the dictionary's path.
  std::string Compile(const std::string& list, const std::string& name = "out.dic") {
    WriteFile(dir_.Path(name + ".txt"), list);
    testing::CompileList(dir_.Path(name + ".txt"), dir_.Path(name));
    return dir_.Path(name);
  }
  std::string Bytes(const std::string& path) { return ReadFile(path).value_or("(none)"); }

  // compile -> dump -> compile gives the same bytes, and the dump is the
  // list's accepted lines.
  void ExpectRoundTrip(const std::string& list, const std::vector<std::string>& accepted) {
    std::string first = Compile(list, "first.dic");
    BinaryRun dump = Dump({first});
    ASSERT_EQ(dump.ExitStatus, 0) << dump.Err;
    // Every word the dictionary holds, the seed first; the compiler skips
    // the repeated "a" again.
    std::vector<std::string> words = {"a"};
    words.insert(words.end(), accepted.begin(), accepted.end());
    EXPECT_EQ(dump.Out, testing::ListText(words));
    std::string second = Compile(dump.Out, "second.dic");
    EXPECT_EQ(Bytes(first), Bytes(second));
    BinaryRun check = Dump({"--check", first});
    EXPECT_EQ(check.ExitStatus, 0);
    EXPECT_EQ(check.Out, "ok\n");
  }

  TempDir dir_;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end;
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
  }
  return lines;
}

TEST_F(DumpTest, ShippedSampleRoundTrips) {
  std::string list = Bytes(std::string(LEXIFORM_SOURCE_DIR) + "/samples/words.txt");
  ExpectRoundTrip(list, testing::AcceptedWords(Lines(list)));
}

TEST_F(DumpTest, GeneratedListsRoundTrip) {
  std::mt19937 random(21);
  for (int round = 0; round < 12; ++round) {
    // Capitals, repeated lines and lines of 31 bytes that the compiler skips.
    std::vector<std::string> lines =
        round % 2 ? testing::AlphabeticalList(random, 300)
                  : testing::RandomWords(random, 300, testing::kPlainAlphabet);
    lines.insert(lines.begin() + 3, "ABBEY");
    lines.insert(lines.begin() + 5, lines[4]);
    lines.insert(lines.begin() + 7, std::string(31, 'q'));
    lines.insert(lines.begin() + 9, "");
    ExpectRoundTrip(testing::ListText(lines), testing::AcceptedWords(lines));
  }
}

TEST_F(DumpTest, RecordsAndIndexOfTheWorkedExample) {
  std::string dict = Compile(kWorkedExample);
  BinaryRun records = Dump({"--records", "--encoding=cp437", dict});
  EXPECT_EQ(records.ExitStatus, 0);
  EXPECT_EQ(records.Out,
            "2704  E1  a\n2705  01 02 65 F9  abbey\n2709  21  abbeys\n"
            "2710  01 63 74 A3  acting\n2714  E2  b\n2715  01 28 A2  bored\n"
            "2718  01 31 72 EF  b\x81ro\n2722  E3  c\n");
  // Words in UTF-8 where asked for; the list form in UTF-8 ends lines in LF.
  BinaryRun utf8 = Dump({"--encoding=utf-8", "--records", dict});
  EXPECT_NE(utf8.Out.find("2718  01 31 72 EF  b\xC3\xBCro\n"), std::string::npos) << utf8.Out;
  BinaryRun list = Dump({dict, "--utf8"});
  EXPECT_EQ(list.Out, "a\nabbey\nabbeys\nacting\nb\nbored\nb\xC3\xBCro\nc\n");
  BinaryRun index = Dump({dict, "--index", "--encoding", "cp437"});
  EXPECT_EQ(index.ExitStatus, 0);
  std::vector<std::string> lines = Lines(index.Out);
  ASSERT_EQ(lines.size(), 676u);
  EXPECT_EQ(index.Out.find('\r'), std::string::npos);
  EXPECT_EQ(lines[0], "a a 2704 a");
  EXPECT_EQ(lines[1], "a b 2705 abbey");
  EXPECT_EQ(lines[3], "a d 2714 b");
  EXPECT_EQ(lines[26 + 15], "b p 2718 b\x81ro");
  EXPECT_EQ(lines[2 * 26 + 25], "c z 2722 c");
  EXPECT_EQ(lines[3 * 26], "d a 0");
}

// One-letter words of 0xE1 to 0xFA share their records with a to z, and
// open rows the letters would not.
// Words of every length, with a letter beyond ASCII at every place and
// without one, each word after a longer one: the words come out whole in
// both forms, the UTF-8 form of each byte in its place.
TEST_F(DumpTest, WordsOfEveryLengthWithALetterBeyondAsciiAnywhere) {
  const std::string kEnye = "\xA4";          // code page 437
  const std::string kEnyeUtf8 = "\xC3\xB1";  // U+00F1
  std::vector<std::string> words;
  for (std::size_t length = 1; length <= MaxWordLength; ++length) {
    for (std::size_t at = 0; at <= length; ++at) {
      std::string word(length, static_cast<char>('b' + length % 20));
      if (at < length) word.replace(at, 1, kEnye);
      words.push_back("z" + std::string(MaxWordLength - 1, 'q'));
      words.push_back(word);
    }
  }
  std::vector<std::string> accepted = testing::AcceptedWords(words);
  std::string dict = Compile(testing::ListText(accepted));
  BinaryRun list = Dump({dict});
  ASSERT_EQ(list.ExitStatus, 0) << list.Err;
  std::vector<std::string> all = {"a"};
  all.insert(all.end(), accepted.begin(), accepted.end());
  EXPECT_EQ(list.Out, testing::ListText(all));
  std::string utf8;
  for (std::string word : all) {
    for (std::size_t at; (at = word.find(kEnye)) != std::string::npos;) {
      word.replace(at, 1, kEnyeUtf8);
    }
    utf8 += word + "\n";
  }
  BinaryRun inUtf8 = Dump({"--utf8", dict});
  ASSERT_EQ(inUtf8.ExitStatus, 0) << inUtf8.Err;
  EXPECT_EQ(inUtf8.Out, utf8);
}

TEST_F(DumpTest, CheckPassesListsWithHighOneLetterWords) {
  for (const char* list : {"ab\r\n\xE1\r\nbe\r\nc\r\n", "ab\r\nb\r\nbe\r\n\xE1\r\nce\r\n",
                           "ab\r\n\xE2\r\n\xE2" "c\r\n\xE2" "cs\r\nbe\r\nc\r\n"}) {
    BinaryRun check = Dump({"--check", Compile(list)});
    EXPECT_EQ(check.ExitStatus, 0) << check.Err;
    EXPECT_EQ(check.Out, "ok\n");
  }
}

// A compiled file and what is done to it.
struct Damage {
  const char* what;
  std::size_t at;        // byte to change, or where to cut with kCut
  int value;             // new byte value, or kCut
  std::uint32_t offset;  // what --check names
};
constexpr int kCut = -1;

TEST_F(DumpTest, CheckNamesTheOffsetOfEachKindOfDamage) {
  // Records: a 2704, abbey 2705, abbeys 2709, acting 2710, b 2714,
  // bored 2715, büro 2718, c 2722; file of 2723 bytes.
  const std::string good = Bytes(Compile(kWorkedExample));
  ASSERT_EQ(good.size(), 2723u);
  const Damage cases[] = {
      {"shorter than the index", 2000, kCut, 2000},
      {"only the index: entry (a, a) points past the end", kHeader, kCut, 0},
      {"record cut off", 2712, kCut, 2710},
      {"prefix longer than the word before", 2705, 0x02, 2705},
      {"byte 0x1F begins a record", 2714, 0x1F, 2714},
      {"byte 0x7F begins a record", 2722, 0x7F, 2722},
      {"word longer than 30 bytes", 2706, 0x1E, 2705},
      {"entry inside a record", 104, 0x9B + 1, 104},
      {"entry in the wrong place", 8, 0x9A, 8},
      {"index still zero", 0, 0x00, 0},
      {"tail code 0x59, a capital the compiler lowers", 2707, 0x59, 2707},
      {"tail code 0x5A with the end flag", 2708, 0xDA, 2708},
  };
  for (const Damage& c : cases) {
    std::string bytes = good;
    if (c.value == kCut) {
      bytes.resize(c.at);
    } else if (std::string(c.what) == "index still zero") {
      std::fill(bytes.begin(), bytes.begin() + kHeader, '\0');
    } else {
      bytes[c.at] = static_cast<char>(c.value);
    }
    if (std::string(c.what) == "word longer than 30 bytes") {
      // The tail of abbey becomes 30 "able" tokens but for its last byte.
      bytes = good.substr(0, 2706) + std::string(29, '\x5E') + "\xF9" + good.substr(2709);
    }
    WriteFile(dir_.Path("bad.dic"), bytes);
    BinaryRun check = Dump({"--check", dir_.Path("bad.dic")});
    EXPECT_EQ(check.ExitStatus, 1) << c.what;
    EXPECT_EQ(check.Out, "") << c.what;
    std::string says = "lexiform-dump: " + dir_.Path("bad.dic") + ": offset " +
                       std::to_string(c.offset) + ": ";
    EXPECT_EQ(check.Err.rfind(says, 0), 0u) << c.what << ": " << check.Err;
  }
}

// Tail codes 0x41 to 0x58 are accented letters, not capitals, and pass.
TEST_F(DumpTest, CheckPassesTheAccentsOfTheCapitalCodes) {
  BinaryRun check = Dump({"--check", Compile("a\r\nb\x91\xA8\r\nb\x91\x98\r\n")});
  EXPECT_EQ(check.ExitStatus, 0) << check.Err;
}

// A prepared list (rows a to z, each opened by its letter, in the order of
// words) with digits and signs where accented letters share their codes:
// the dump gives back each that the index and the order tell, and
// compiling the dump gives the same file.
TEST_F(DumpTest, DigitsComeBackWhereTheIndexAndOrderTellThem) {
  std::vector<std::string> words;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    words.emplace_back(1, letter);
    if (letter == 'a') {
      // Second byte: digits before the words of column a, an accented e
      // past entry (a, b). A 4 there shares its code with \x84 (a-umlaut),
      // which would stand among the words of column a: the word after it,
      // which could not follow "a\x84-formaat", tells it.
      for (const char* w : {"a-b", "a1-locatie", "a2", "a4-formaat", "a7'tje", "aa", "a\x82n"}) {
        words.emplace_back(w);
      }
    }
    if (letter == 'b') words.emplace_back("b\x81ro");
    if (letter == 'u') words.emplace_back("\x81st");  // üst: row u
    if (letter == 'z') words.emplace_back("\x87" "ava");  // çava: row z
  }
  // No row: after row z, a digit where ü or ç would have a row.
  for (const char* w : {"1st", "7up"}) words.emplace_back(w);
  const std::string list = testing::ListText(words);
  const std::string dict = Compile(list);
  BinaryRun dump = Dump({dict});
  ASSERT_EQ(dump.ExitStatus, 0) << dump.Err;
  EXPECT_EQ(dump.Out, list);
  EXPECT_EQ(Bytes(Compile(dump.Out, "again.dic")), Bytes(dict));
  BinaryRun utf8 = Dump({"--utf8", dict});
  EXPECT_NE(utf8.Out.find("\n1st\n7up\n"), std::string::npos) << utf8.Out;
  EXPECT_NE(utf8.Out.find("\na1-locatie\na2\n"), std::string::npos) << utf8.Out;
  EXPECT_NE(utf8.Out.find("\n\xC3\xBCst\n"), std::string::npos) << utf8.Out;
  EXPECT_NE(utf8.Out.find("\n\xC3\xA7" "ava\n"), std::string::npos) << utf8.Out;
}

// Where the index cannot be trusted, the reader's accented letter stays,
// and a tail whose first byte has the code of the byte before it in the
// previous word is the other byte of the pair, so the dump compiles back
// to the same file.
TEST_F(DumpTest, SharedCodesKeepTheRecordsWhereTheFileCannotTell) {
  const std::string dict = Compile("a\r\na3d\r\na\x83x\r\n");
  BinaryRun dump = Dump({dict});
  ASSERT_EQ(dump.ExitStatus, 0) << dump.Err;
  EXPECT_EQ(dump.Out, "a\r\na\x83" "d\r\na3x\r\n");
  EXPECT_EQ(Bytes(Compile(dump.Out, "again.dic")), Bytes(dict));
}

TEST_F(DumpTest, DamageAfterTheWordsThatCouldBeRead) {
  std::string bytes = Bytes(Compile(kWorkedExample));
  bytes[2714] = '\x30';
  WriteFile(dir_.Path("bad.dic"), bytes);
  BinaryRun dump = Dump({dir_.Path("bad.dic")});
  EXPECT_EQ(dump.ExitStatus, 1);
  EXPECT_EQ(dump.Out, "a\r\nabbey\r\nabbeys\r\nacting\r\n");
  EXPECT_EQ(dump.Err, "lexiform-dump: " + dir_.Path("bad.dic") +
                          ": offset 2714: the byte 0x30 begins no kind of record\n");
}

TEST_F(DumpTest, ArgumentsAndUnreadableFiles) {
  std::string dict = Compile(kWorkedExample);
  struct Case {
    std::vector<std::string> args;
    int exit;
    std::string out;  // what standard output begins with
    std::string err;  // the whole of standard error
  };
  const std::string hint = "Try 'lexiform-dump --help' for more information.\n";
  const Case cases[] = {
      {{}, 2, "", "lexiform-dump: missing operand\n" + hint},
      {{"--help"}, 0, "Usage: lexiform-dump [OPTION]... DICTIONARY\n", ""},
      {{dict, "--version"}, 0, "lexiform-dump (LEXIFORM) ", ""},
      {{"--records", "--index", dict}, 2, "",
       "lexiform-dump: options '--records' and '--index' exclude each other\n" + hint},
      {{"--frobnicate", dict}, 2, "", "lexiform-dump: unrecognized option '--frobnicate'\n" + hint},
      {{"-x", dict}, 2, "", "lexiform-dump: invalid option -- 'x'\n" + hint},
      {{"--encoding=latin1", dict}, 2, "",
       "lexiform-dump: unknown encoding 'latin1' (utf-8 or cp437)\n" + hint},
      {{dict, dict}, 2, "", "lexiform-dump: extra operand '" + dict + "'\n" + hint},
      {{dict, "--check"}, 0, "ok\n", ""},
      {{"--", dict}, 0, "a\r\n", ""},
      {{dir_.Path("missing.dic")}, 2, "",
       "lexiform-dump: " + dir_.Path("missing.dic") + ": No such file or directory\n"},
      {{"--check", dir_.Dir()}, 2, "", "lexiform-dump: " + dir_.Dir() + ": Is a directory\n"},
  };
  for (const Case& c : cases) {
    BinaryRun run = Dump(c.args);
    EXPECT_EQ(run.ExitStatus, c.exit) << c.err;
    EXPECT_EQ(run.Out.rfind(c.out, 0), 0u) << run.Out;
    EXPECT_EQ(run.Err, c.err);
  }
}

// A full disk on standard output is reported, in every form of output.
TEST_F(DumpTest, FailedOutputIsReported) {
  std::string dict = Compile(kWorkedExample);
  for (const char* mode : {"--records", "--index", "--check", "--utf8", "--help", "--version"}) {
    testing::BinaryOptions options;
    options.StdoutPath = "/dev/full";
    BinaryRun run = RunBinary(LEXIFORM_DUMP_BINARY, {mode, dict}, options);
    EXPECT_EQ(run.ExitStatus, 2) << mode;
    EXPECT_EQ(run.Err, "lexiform-dump: write error: No space left on device\n") << mode;
  }
}

}  // namespace
}  // namespace lexiform
