// lexiform-lookup on dictionaries the real compiler wrote: through the
// index and with --scan.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "tests/dictionary/word_lists.h"
#include "tests/programs/program_runs.h"

namespace lexiform {
namespace {

using testing::BinaryRun;
using testing::RunBinary;
using testing::TempDir;
using testing::WriteFile;

class LookupTest : public ::testing::Test {
 protected:
  BinaryRun Lookup(std::vector<std::string> args) {
    return RunBinary(LEXIFORM_LOOKUP_BINARY, args);
  }
  std::string Compile(const std::vector<std::string>& lines) {
    WriteFile(dir_.Path("list.txt"), testing::ListText(lines));
    testing::CompileList(dir_.Path("list.txt"), dir_.Path("out.dic"));
    return dir_.Path("out.dic");
  }
  std::vector<std::string> With(std::string first, std::vector<std::string> words,
                                std::string second = "") {
    words.insert(words.begin(), first);
    if (!second.empty()) words.insert(words.begin() + 1, second);
    return words;
  }

  TempDir dir_;
};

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

    BinaryRun found = Lookup(With(dict, present));
    BinaryRun foundByScan = Lookup(With("--scan", present, dict));
    EXPECT_EQ(found.ExitStatus, 0) << found.Out;
    EXPECT_EQ(found.Out, foundByScan.Out);
    std::string expected;
    for (const std::string& w : present) expected += w + " found\r\n";
    EXPECT_EQ(found.Out, expected);

    BinaryRun missing = Lookup(With(dict, absent));
    BinaryRun missingByScan = Lookup(With("--scan", absent, dict));
    EXPECT_EQ(missing.ExitStatus, 1);
    EXPECT_EQ(missing.Out, missingByScan.Out);
    std::string none;
    for (const std::string& w : absent) none += w + " not found\r\n";
    EXPECT_EQ(missing.Out, none);
  }
}

TEST_F(LookupTest, ShippedSample) {
  std::string list = testing::ReadFile(std::string(LEXIFORM_SOURCE_DIR) + "/samples/words.txt").value();
  std::vector<std::string> words;
  for (std::size_t at = 0; at < list.size();) {
    std::size_t end = list.find("\r\n", at);
    words.push_back(list.substr(at, end - at));
    at = end + 2;
  }
  WriteFile(dir_.Path("list.txt"), list);
  testing::CompileList(dir_.Path("list.txt"), dir_.Path("out.dic"));
  BinaryRun run = Lookup(With(dir_.Path("out.dic"), words));
  EXPECT_EQ(run.ExitStatus, 0) << run.Out;
  BinaryRun absent = Lookup(With(dir_.Path("out.dic"), Absent(words)));
  BinaryRun absentByScan = Lookup(With("--scan", Absent(words), dir_.Path("out.dic")));
  EXPECT_EQ(absent.ExitStatus, 1);
  EXPECT_EQ(absent.Out, absentByScan.Out);
}

TEST_F(LookupTest, OnlyTheScanFindsWordsOutOfOrder) {
  std::string dict = Compile({"b", "bz", "ca", "bc"});
  BinaryRun indexed = Lookup({dict, "BC", "bz"});
  EXPECT_EQ(indexed.ExitStatus, 1);
  EXPECT_EQ(indexed.Out, "BC not found\r\nbz found\r\n");
  BinaryRun scanned = Lookup({"--scan", dict, "BC", "bz"});
  EXPECT_EQ(scanned.ExitStatus, 0);
  EXPECT_EQ(scanned.Out, "BC found\r\nbz found\r\n");
}

TEST_F(LookupTest, BadArgumentsAndDictionaries) {
  std::string dict = Compile({"b"});
  WriteFile(dir_.Path("short.dic"), std::string(100, '\0'));
  struct Case {
    std::vector<std::string> args;
    int exit;
    std::string startsWith;
  };
  const Case cases[] = {
      {{}, 2, "USAGE:  lexiform-lookup"},
      {{dict}, 2, "USAGE:"},
      {{"--help"}, 0, "USAGE:  lexiform-lookup"},
      {{"--quick", dict, "b"}, 2, "USAGE:"},
      {{dir_.Path("missing.dic"), "b"}, 2, "Could not open "},
      {{dir_.Dir(), "b"}, 2, "Could not read "},
      {{dir_.Path("short.dic"), "b"}, 2,
       "Bad dictionary at offset 100: the file has 100 bytes, fewer than the 2704"},
  };
  for (const Case& c : cases) {
    BinaryRun run = Lookup(c.args);
    EXPECT_EQ(run.ExitStatus, c.exit) << c.startsWith;
    EXPECT_EQ(run.Out.rfind(c.startsWith, 0), 0u) << run.Out;
  }
}

}  // namespace
}  // namespace lexiform
