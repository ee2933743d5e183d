// lexiform-lookup on dictionaries the real compiler wrote: through the
// index and with --scan, words as arguments and from standard input, in
// code page 437 and in UTF-8, and its messages.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <random>
#include <set>

#include "tests/dictionary/word_lists.h"
#include "tests/programs/program_runs.h"

namespace lexiform {
namespace {

using testing::BinaryOptions;
using testing::BinaryRun;
using testing::RunBinary;
using testing::TempDir;
using testing::WriteFile;

class LookupTest : public ::testing::Test {
 protected:
  BinaryRun Lookup(const std::vector<std::string>& args, const BinaryOptions& options = {}) {
    return RunBinary(LEXIFORM_LOOKUP_BINARY, args, options);
  }
  BinaryRun LookupWithInput(const std::vector<std::string>& args, const std::string& input) {
    BinaryOptions options;
    options.Stdin = input;
    return Lookup(args, options);
  }
  std::string Compile(const std::vector<std::string>& lines) {
    WriteFile(dir_.Path("list.txt"), testing::ListText(lines));
    testing::CompileList(dir_.Path("list.txt"), dir_.Path("out.dic"));
    return dir_.Path("out.dic");
  }
  static std::vector<std::string> With(std::vector<std::string> head,
                                       const std::vector<std::string>& words) {
    head.insert(head.end(), words.begin(), words.end());
    return head;
  }

  TempDir dir_;
};

std::string Results(const std::vector<std::string>& words, const char* result) {
  std::string out;
  for (const std::string& w : words) out += w + result + "\n";
  return out;
}

std::string Lines(const std::vector<std::string>& words, const char* end = "\n") {
  std::string out;
  for (const std::string& w : words) out += w + end;
  return out;
}

// Absent words before, between and after the words of each row, and in
// rows that never opened.
std::vector<std::string> Absent(const std::vector<std::string>& words) {
  std::set<std::string> present(words.begin(), words.end());
  std::vector<std::string> out;
  auto add = [&](const std::string& w) {
    if (!present.count(w) && w.size() > 1) out.push_back(w);
  };
  for (const std::string& w : words) {
    add(w + "q");
    add(w.substr(0, w.size() - 1));
    add(std::string(1, w[0]) + "'" + w.substr(1));
  }
  for (char c = 'a'; c <= 'z'; ++c) add(std::string(1, c) + "zzzz");
  return out;
}

TEST_F(LookupTest, IndexAgreesWithScan) {
  std::mt19937 random(31);
  std::vector<std::string> lists[] = {
      testing::AlphabeticalList(random, 400),
      // Rows d to z never open.
      {"abbey", "b", "bored", "c", "cat"},
  };
  for (const std::vector<std::string>& words : lists) {
    std::string dict = Compile(words);
    std::vector<std::string> present = words;
    present.push_back("A");
    std::vector<std::string> absent = Absent(words);
    for (const char* w : {"dog", "zebra", "\x82lan"}) absent.push_back(w);

    BinaryRun found = Lookup(With({dict, "--encoding=cp437"}, present));
    BinaryRun foundByScan = Lookup(With({"--scan", dict, "--encoding=cp437"}, present));
    EXPECT_EQ(found.ExitStatus, 0) << found.Out;
    EXPECT_EQ(found.Out, Results(present, " found"));
    EXPECT_EQ(foundByScan.Out, found.Out);

    BinaryRun missing = Lookup(With({dict, "--encoding=cp437"}, absent));
    BinaryRun missingByScan = Lookup(With({"--encoding=cp437", dict, "--scan"}, absent));
    EXPECT_EQ(missing.ExitStatus, 1);
    EXPECT_EQ(missing.Out, Results(absent, " not found"));
    EXPECT_EQ(missingByScan.Out, missing.Out);
  }
}

// Words of no row of their own inside row a: the row is read to its end.
TEST_F(LookupTest, WordsAfterOnesWithoutARow) {
  std::vector<std::string> list = {"1st", "a's"};
  for (char c = 'b'; c <= 'z'; ++c) list.emplace_back(1, c);
  std::string dict = Compile(list);
  BinaryRun run = Lookup({dict, "a's", "1st", "A's"});
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(run.Out, "a's found\n1st found\nA's found\n");
}

// A whole list on standard input, as LF or CR LF lines; -q prints only
// the words not found.
TEST_F(LookupTest, BatchOfAWholeList) {
  std::mt19937 random(37);
  std::vector<std::string> words = testing::AlphabeticalList(random, 3000);
  std::string dict = Compile(words);
  std::shuffle(words.begin(), words.end(), random);
  for (const char* end : {"\n", "\r\n"}) {
    BinaryRun run = LookupWithInput({"--encoding=cp437", dict}, Lines(words, end));
    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(run.Out, Results(words, " found"));
  }
  BinaryRun quiet = LookupWithInput({dict, "-q", "--encoding=cp437", "-"}, Lines(words));
  EXPECT_EQ(quiet.ExitStatus, 0);
  EXPECT_EQ(quiet.Out, "");
  // Arguments and standard input mixed, in order; the last line unended.
  BinaryRun mixed = LookupWithInput({"-q", dict, "qqqx", "-", words[0]}, "zzzq\n" + words[1] + "\nyyyx");
  EXPECT_EQ(mixed.ExitStatus, 1);
  EXPECT_EQ(mixed.Out, "qqqx\nzzzq\nyyyx\n");
}

// French and German words as a UTF-8 terminal gives them: as arguments,
// on standard input, with --encoding or from the locale.
TEST_F(LookupTest, Utf8WordsInFrenchAndGermanDictionaries) {
  struct Word {
    std::string Utf8;
    std::string Cp437;
  };
  const std::vector<Word> french = {
      {"ça", "\x87" "a"}, {"château", "ch\x83teau"}, {"élève", "\x82l\x8Ave"},
      {"été", "\x82t\x82"}, {"façade", "fa\x87" "ade"}, {"garçon", "gar\x87on"},
      {"naïve", "na\x8Bve"}, {"noël", "no\x89l"}, {"où", "o\x97"}};
  const std::vector<Word> german = {
      {"Äpfel", "\x8Epfel"}, {"fünf", "f\x81nf"}, {"grün", "gr\x81n"}, {"Mädchen", "M\x84" "dchen"},
      {"Müller", "M\x81ller"}, {"schön", "sch\x94n"}, {"über", "\x81" "ber"}};
  for (const std::vector<Word>* language : {&french, &german}) {
    std::vector<std::string> list;
    std::vector<std::string> typed;
    for (const Word& w : *language) {
      list.push_back(w.Cp437);
      typed.push_back(w.Utf8);
    }
    for (char c = 'a'; c <= 'z'; ++c) list.emplace_back(1, c);
    auto key = [](std::string w) {
      for (char& c : w) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      return testing::FoldedKey(w);
    };
    std::stable_sort(list.begin(), list.end(), [&](const std::string& x, const std::string& y) {
      return key(x) < key(y);
    });
    std::string dict = Compile(list);
    BinaryRun arguments = Lookup(With({dict, "--encoding=utf-8"}, typed));
    EXPECT_EQ(arguments.ExitStatus, 0) << arguments.Out;
    EXPECT_EQ(arguments.Out, Results(typed, " found"));
    BinaryRun input = LookupWithInput({"--encoding", "UTF-8", dict}, Lines(typed, "\r\n"));
    EXPECT_EQ(input.Out, Results(typed, " found"));
    // Not valid UTF-8: taken as the code page 437 bytes they are.
    BinaryRun raw = Lookup({"--encoding=utf-8", dict, (*language)[1].Cp437});
    EXPECT_EQ(raw.Out, (*language)[1].Cp437 + " found\n");
    BinaryRun asCp437 = Lookup({"--encoding=cp437", dict, typed[1]});
    EXPECT_EQ(asCp437.Out, typed[1] + " not found\n");
  }
}

TEST_F(LookupTest, TheLocaleChoosesUtf8) {
  std::string dict = Compile({"b", "\x82t\x82"});
  BinaryRun run =
      RunBinary("/usr/bin/env", {"LC_ALL=C.UTF-8", LEXIFORM_LOOKUP_BINARY, "--scan", dict, "été"});
  EXPECT_EQ(run.Out, "été found\n");
  // The C locale names no encoding: valid UTF-8 is taken as UTF-8, other
  // bytes as code page 437, as lexiform-prepare takes a list.
  for (const char* locale : {"LC_ALL=C", "LC_ALL=POSIX"}) {
    BinaryRun plain = RunBinary("/usr/bin/env", {locale, LEXIFORM_LOOKUP_BINARY, "--scan", dict,
                                                 "été", "\x82t\x82", "b"});
    EXPECT_EQ(plain.ExitStatus, 0) << locale;
    EXPECT_EQ(plain.Out, "été found\n\x82t\x82 found\nb found\n") << locale;
  }
  BinaryOptions input;
  input.Stdin = "été\n";
  BinaryRun batch =
      RunBinary("/usr/bin/env", {"LC_ALL=C", LEXIFORM_LOOKUP_BINARY, "--scan", dict}, input);
  EXPECT_EQ(batch.Out, "été found\n");
  BinaryRun asked = RunBinary(
      "/usr/bin/env",
      {"LC_ALL=C", LEXIFORM_LOOKUP_BINARY, "--encoding=cp437", "--scan", dict, "été"});
  EXPECT_EQ(asked.Out, "été not found\n");
}

// Lines of standard input are trimmed of white space at both ends and
// blank ones skipped, as lexiform-prepare takes a list's lines.
TEST_F(LookupTest, InputLinesAreTrimmed) {
  std::string dict = Compile({"b", "be", "bed"});
  BinaryRun run =
      LookupWithInput({dict}, " be\t\n\n  \t\r\nbed \r\n\f\vb\v\nb e\n  bee  ");
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(run.Out, "be found\nbed found\nb found\nb e not found\nbee not found\n");
  EXPECT_EQ(run.Err, "");
  BinaryRun blank = LookupWithInput({dict}, "\n \n\t\n");
  EXPECT_EQ(blank.ExitStatus, 0);
  EXPECT_EQ(blank.Out, "");
}

// Standard input cannot give both the dictionary and the words: the
// dictionary's own bytes would be looked up as words. Known by the file,
// so the dictionary's name given to standard input too is refused alike;
// words as arguments read nothing from standard input.
TEST_F(LookupTest, TheDictionaryIsNotReadAsItsOwnWords) {
  std::string dict = Compile({"b", "be", "bed"});
  const std::string refused =
      ": is also standard input, from which the words are read; give the words as arguments "
      "or on another standard input\n";
  const std::string lookup = "'" + std::string(LEXIFORM_LOOKUP_BINARY) + "' ";
  const std::string from = " < '" + dict + "'";
  struct Case {
    std::string args;
    std::string shownName;  // empty: the lookup runs
  } cases[] = {
      {"-", "-"},
      {"/dev/stdin", "/dev/stdin"},
      {"'" + dict + "'", dict},
      {"'" + dict + "' be -", dict},
      {"- be", ""},
      {"'" + dict + "' be", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    BinaryRun run = RunBinary("/bin/sh", {"-c", lookup + c.args + from});
    if (c.shownName.empty()) {
      EXPECT_EQ(run.ExitStatus, 0) << run.Err;
      EXPECT_EQ(run.Out, "be found\n");
    } else {
      EXPECT_EQ(run.ExitStatus, 2);
      EXPECT_EQ(run.Out, "");
      EXPECT_EQ(run.Err, "lexiform-lookup: " + c.shownName + refused);
    }
  }
}

// Answers written to the file the words are read from would be read
// back as words without end: refused, as cat refuses an input file that
// is its output. (The file-size limit ends the run if it were not.)
TEST_F(LookupTest, TheWordsFileIsNotTheOutput) {
  std::string dict = Compile({"b", "be", "bed"});
  const std::string words = dir_.Path("words.txt");
  WriteFile(words, "be\nbee\n");
  BinaryOptions limited;
  limited.FileSizeLimit = 1 << 20;
  const std::string lookup = "'" + std::string(LEXIFORM_LOOKUP_BINARY) + "' '" + dict + "' ";
  for (const char* operand : {"", "-"}) {
    SCOPED_TRACE(operand);
    BinaryRun run = RunBinary(
        "/bin/sh", {"-c", lookup + operand + " < '" + words + "' >> '" + words + "'"}, limited);
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_EQ(run.Err,
              "lexiform-lookup: standard input: is also standard output, whose answers would be "
              "read back as words; write them to another file\n");
    EXPECT_EQ(testing::ReadFile(words), "be\nbee\n");
  }
  // Words as arguments read nothing from standard input.
  BinaryRun run = RunBinary(
      "/bin/sh", {"-c", lookup + "be < '" + words + "' >> '" + words + "'"}, limited);
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(testing::ReadFile(words), "be\nbee\nbe found\n");
}

// A file whose header is not a dictionary's: every search through the
// index would go where it points, so the file is damaged, exit 2 with the
// entry that is wrong, never "not found". The search of every record does
// not use the index.
TEST_F(LookupTest, AHeaderThatIsNoDictionarysIsDamage) {
  std::string dict = Compile({"b", "c", "cab", "cabbage", "cb", "cc", "d", "do"});
  const std::string good = testing::ReadFile(dict).value();
  auto entry = [](char row, char column) { return ((row - 'a') * 26 + (column - 'a')) * 4; };
  auto get = [&](const std::string& bytes, char row, char column) {
    std::uint32_t value = 0;
    for (int k = 3; k >= 0; --k) {
      value = value << 8 | static_cast<std::uint8_t>(bytes[entry(row, column) + k]);
    }
    return value;
  };
  auto with = [&](char row, char column, std::uint32_t value) {
    std::string bytes = good;
    for (int k = 0; k < 4; ++k) bytes[entry(row, column) + k] = static_cast<char>(value >> 8 * k);
    return bytes;
  };
  std::mt19937 random(7);
  std::string noise(100000, '\0');
  for (char& byte : noise) byte = static_cast<char>(random());
  std::string zeroHeader = good;
  std::fill(zeroHeader.begin(), zeroHeader.begin() + 2704, '\0');
  const auto size = static_cast<std::uint32_t>(good.size());
  struct Case {
    const char* what;
    std::string bytes;
    std::string word;
    std::string err;  // after "lexiform-lookup: FILE: "
  };
  const Case cases[] = {
      {"random bytes", noise, "able", ""},
      {"an entry past the end", with('d', 'z', size + 10), "b",
       "offset " + std::to_string(entry('d', 'z')) + ": index entry (d, z) holds " +
           std::to_string(size + 10) + ", past the end of the file (" + std::to_string(size) +
           " bytes)\n"},
      {"entries not rising", with('c', 'b', 2705), "b",
       "offset " + std::to_string(entry('c', 'b')) + ": index entry (c, b) holds 2705, less than the " +
           std::to_string(get(good, 'c', 'a')) + " of index entry (c, a) before it\n"},
      {"the first row elsewhere", with('a', 'a', 2706), "b",
       "offset 0: index entry (a, a) holds 2706, not 2704, where the first record begins\n"},
      {"an all-zero index", zeroHeader, "b",
       "offset 0: the index is all zero: the compiler did not finish the file\n"},
      {"an entry inside a record", with('c', 'b', get(good, 'c', 'b') - 1), "cb",
       "offset " + std::to_string(entry('c', 'b')) + ": index entry (c, b) holds " +
           std::to_string(get(good, 'c', 'b') - 1) + ", which is not the start of a record\n"},
  };
  for (const Case& c : cases) {
    std::string path = dir_.Path("bad.dic");
    WriteFile(path, c.bytes);
    for (bool fromInput : {false, true}) {
      BinaryRun run = fromInput ? LookupWithInput({path}, c.word + "\n") : Lookup({path, c.word});
      EXPECT_EQ(run.ExitStatus, 2) << c.what;
      EXPECT_EQ(run.Out, "") << c.what;
      EXPECT_EQ(run.Err.rfind("lexiform-lookup: " + path + ": " + c.err, 0), 0u)
          << c.what << ": " << run.Err;
    }
  }
  WriteFile(dir_.Path("zero.dic"), zeroHeader);
  BinaryRun scanned = Lookup({"--scan", dir_.Path("zero.dic"), "cabbage", "do"});
  EXPECT_EQ(scanned.ExitStatus, 0) << scanned.Err;
  EXPECT_EQ(scanned.Out, "cabbage found\ndo found\n");
}

// A text file is no dictionary.
TEST_F(LookupTest, ATextFileIsDamage) {
  const std::string text = "/usr/share/dict/american-english";
  if (!testing::ReadFile(text)) GTEST_SKIP() << text << " is missing (Debian's wamerican)";
  BinaryRun run = Lookup({text, "able"});
  EXPECT_EQ(run.ExitStatus, 2);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err.rfind("lexiform-lookup: " + text + ": offset 0: index entry (a, a) holds ", 0),
            0u)
      << run.Err;
}

// A character code page 437 lacks: not found, and why, once.
TEST_F(LookupTest, CharactersCodePage437Lacks) {
  std::string dict = Compile({"b", "c"});
  BinaryRun run = Lookup({"--encoding=utf-8", dict, "cœur", "b", "œil"});
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(run.Out, "cœur not found\nb found\nœil not found\n");
  EXPECT_EQ(run.Err,
            "lexiform-lookup: cœur: holds a character that code page 437 lacks; "
            "no dictionary holds it\n");
}

TEST_F(LookupTest, OptionsStandAnywhereBeforeTheirEnd) {
  std::string dict = Compile({"b", "bz", "ca", "bc"});
  BinaryRun indexed = Lookup({dict, "BC", "bz"});
  EXPECT_EQ(indexed.ExitStatus, 1);
  EXPECT_EQ(indexed.Out, "BC not found\nbz found\n");
  BinaryRun scanned = Lookup({dict, "BC", "--scan", "bz"});
  EXPECT_EQ(scanned.ExitStatus, 0);
  EXPECT_EQ(scanned.Out, "BC found\nbz found\n");
  BinaryRun words = Lookup({dict, "--", "--scan", "-q"});
  EXPECT_EQ(words.Out, "--scan not found\n-q not found\n");
}

TEST_F(LookupTest, BadArgumentsAndDictionaries) {
  std::string dict = Compile({"b"});
  WriteFile(dir_.Path("short.dic"), std::string(100, '\0'));
  std::string badRow = testing::ReadFile(dict).value();
  badRow[104] = 100;  // entry (b, a) holds 100
  badRow[105] = 0;
  WriteFile(dir_.Path("badrow.dic"), badRow);
  const std::string hint = "Try 'lexiform-lookup --help' for more information.\n";
  struct Case {
    std::vector<std::string> args;
    int exit;
    std::string out;  // what standard output begins with
    std::string err;
  };
  const Case cases[] = {
      {{}, 2, "", "lexiform-lookup: missing operand\n" + hint},
      {{"--help"}, 0, "Usage: lexiform-lookup [OPTION]... DICTIONARY [WORD]...\n", ""},
      {{"b", "--version"}, 0, "lexiform-lookup (LEXIFORM) ", ""},
      {{"--quick", dict, "b"}, 2, "", "lexiform-lookup: unrecognized option '--quick'\n" + hint},
      {{"--scan=yes", dict, "b"}, 2, "",
       "lexiform-lookup: option '--scan' doesn't allow an argument\n" + hint},
      {{dict, "b", "--encoding"}, 2, "",
       "lexiform-lookup: option '--encoding' requires an argument\n" + hint},
      {{dir_.Path("missing.dic"), "b"}, 2, "",
       "lexiform-lookup: " + dir_.Path("missing.dic") + ": No such file or directory\n"},
      {{dir_.Dir(), "b"}, 2, "", "lexiform-lookup: " + dir_.Dir() + ": Is a directory\n"},
      {{dir_.Path("short.dic"), "b"}, 2, "",
       "lexiform-lookup: " + dir_.Path("short.dic") +
           ": offset 100: the file has 100 bytes, fewer than the 2704 of the index\n"},
      {{dir_.Path("badrow.dic"), "b"}, 2, "",
       "lexiform-lookup: " + dir_.Path("badrow.dic") +
           ": offset 104: index entry (b, a) holds 100, which is not the start of a record\n"},
  };
  for (const Case& c : cases) {
    BinaryRun run = Lookup(c.args);
    EXPECT_EQ(run.ExitStatus, c.exit) << c.err;
    EXPECT_EQ(run.Out.rfind(c.out, 0), 0u) << run.Out;
    EXPECT_EQ(run.Err, c.err);
  }
}

TEST_F(LookupTest, FailedOutputIsReported) {
  std::string dict = Compile({"b"});
  BinaryOptions options;
  options.StdoutPath = "/dev/full";
  for (std::vector<std::string> args : {std::vector<std::string>{dict, "b", "c"},
                                        {"--help"}, {"--version"}}) {
    BinaryRun run = Lookup(args, options);
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_EQ(run.Err, "lexiform-lookup: write error: No space left on device\n");
  }
}

// A crafted 100 MB file (a header and a hundred million one-letter
// records) under a 256 MiB address-space limit: every search ends with its
// documented answer, none with an abort.
TEST_F(LookupTest, LargeCraftedFileInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
  // The programs are built like this test; AddressSanitizer reserves far
  // more address space than the limit allows.
  GTEST_SKIP() << "an address-space limit cannot run programs built with AddressSanitizer";
#endif
  constexpr std::size_t kRecords = 100'000'000;
  std::string path = dir_.Path("large.dic");
  {
    std::string header(2704, '\0');
    for (int column = 0; column < 26; ++column) {
      header[column * 4] = static_cast<char>(2704 & 0xFF);
      header[column * 4 + 1] = static_cast<char>(2704 >> 8);
    }
    std::string block(1 << 20, '\xE1');
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, header.data(), header.size()), static_cast<ssize_t>(header.size()));
    for (std::size_t left = kRecords; left > 0;) {
      std::size_t n = std::min(left, block.size());
      ASSERT_EQ(::write(fd, block.data(), n), static_cast<ssize_t>(n));
      left -= n;
    }
    ::close(fd);
  }
  auto limited = [&](const char* program, std::vector<std::string> args) {
    args.insert(args.begin(), {"--as=268435456", program});
    BinaryOptions options;
    options.StdoutPath = "/dev/null";
    return RunBinary("/usr/bin/prlimit", args, options);
  };
  BinaryRun found = limited(LEXIFORM_LOOKUP_BINARY, {path, "a", "b"});
  EXPECT_EQ(found.ExitStatus, 1) << found.Err;
  BinaryRun scan = limited(LEXIFORM_LOOKUP_BINARY, {"--scan", path, "zebra"});
  EXPECT_EQ(scan.ExitStatus, 1) << scan.Err;
  BinaryRun check = limited(LEXIFORM_DUMP_BINARY, {"--check", path});
  EXPECT_EQ(check.ExitStatus, 1);
  EXPECT_EQ(check.Err, "lexiform-dump: " + path +
                           ": offset 4: index entry (a, b) holds 2704 (\"a\"), but the records "
                           "put 100002703 (\"a\") there\n");
  BinaryRun dump = limited(LEXIFORM_DUMP_BINARY, {path});
  EXPECT_EQ(dump.ExitStatus, 0) << dump.Err;
}

}  // namespace
}  // namespace lexiform

namespace lexiform {
namespace {

// The first line where `got` and `wanted` differ, with its number; empty
// when they are the same.
std::string FirstDifference(const std::string& got, const std::string& wanted) {
  std::size_t at = 0;
  std::size_t line = 1;
  while (at < got.size() && at < wanted.size()) {
    const std::size_t gotEnd = got.find('\n', at);
    const std::size_t wantedEnd = wanted.find('\n', at);
    if (got.compare(at, gotEnd - at, wanted, at, wantedEnd - at) != 0 || gotEnd != wantedEnd) {
      return "line " + std::to_string(line) + ": " + got.substr(at, gotEnd - at) + " | " +
             wanted.substr(at, wantedEnd - at);
    }
    at = gotEnd + 1;
    ++line;
  }
  return got.size() == wanted.size() ? "" : "lengths differ at line " + std::to_string(line);
}

// Many words on standard input, more than one batch holds, as a file that
// is read in full blocks: words found and not, words of every row, of no
// row, accented and with odd bytes, repeats, blank lines and CR LF ends,
// in random order. Each answer is the one that word gets alone (as an
// argument), through the index and by the search of every record.
TEST_F(LookupTest, ManyWordsAnswerAsEachWordAlone) {
  std::mt19937 random(43);
  std::vector<std::string> list = testing::AlphabeticalList(random, 2000);
  constexpr std::size_t kKinds = 100;
  for (const char* w : {"1st", "'tis", "\x82t\x82", "b\x81ro"}) list.push_back(w);
  TempDir dir;
  WriteFile(dir.Path("list.txt"), testing::ListText(list));
  testing::CompileList(dir.Path("list.txt"), dir.Path("out.dic"));
  const std::string dict = dir.Path("out.dic");

  // A sample of the words and of words near them, in random order.
  std::vector<std::string> kinds = list;
  for (const std::string& w : Absent(list)) kinds.push_back(w);
  std::shuffle(kinds.begin(), kinds.end(), random);
  kinds.resize(kKinds);
  for (const char* w : {"a", "z", "zzzz"}) kinds.push_back(w);
  for (const char* w : {"B1RO", "b1ro", "\x82T\x82", "2nd", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", "\x01x",
                        "\xFF\xFE", "a\"d", "{b"}) {
    kinds.push_back(w);
  }
  // Each word alone, as an argument: the path of one lookup.
  std::map<std::string, std::string> alone[2];
  const std::vector<std::string> searches[2] = {{"--encoding=cp437"}, {"--encoding=cp437", "--scan"}};
  for (const std::string& w : kinds) {
    for (int s = 0; s < 2; ++s) {
      BinaryRun run = Lookup(With(searches[s], {dict, w}));
      ASSERT_NE(run.ExitStatus, 2) << run.Err;
      alone[s][w] = run.Out;
    }
  }
  constexpr std::size_t kLines = 300000;
  std::string input;
  std::string expected[2];
  for (std::size_t i = 0; i < kLines; ++i) {
    const std::size_t pick = random() % (kinds.size() + 3);
    if (pick == kinds.size()) {
      input += "\n";
    } else if (pick == kinds.size() + 1) {
      input += " \t\r\n";
    } else {
      const std::string& w = kinds[pick % kinds.size()];
      input += w + (i % 3 == 0 ? "\r\n" : "\n");
      for (int s = 0; s < 2; ++s) expected[s] += alone[s][w];
    }
  }
  WriteFile(dir.Path("words.txt"), input);
  BinaryOptions fromFile;
  fromFile.StdinPath = dir.Path("words.txt");
  for (int s = 0; s < 2; ++s) {
    BinaryRun batch = Lookup(With(searches[s], {dict}), fromFile);
    EXPECT_EQ(batch.ExitStatus, 1) << batch.Err;
    EXPECT_EQ(batch.Err, "");
    EXPECT_EQ(FirstDifference(batch.Out, expected[s]), "") << searches[s].back();
  }
}

}  // namespace
}  // namespace lexiform
