// Lookups through the index against the search of every record.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "tests/dictionary/dictionary_reading.h"
#include "tests/dictionary/record_writer.h"
#include "tests/dictionary/word_lists.h"

namespace lexiform {
namespace {

using testing::Bytes;
using testing::FindByScan;
using testing::FindThroughIndex;

Bytes Read(const std::vector<std::string>& words) {
  Bytes file = testing::CompileWords(words).File;
  EXPECT_TRUE(testing::CheckAll(file).Ok());
  return file;
}

// Words that sort before, between and after the words of each row, and
// words of rows without words.
std::vector<std::string> AbsentNear(const std::vector<std::string>& words) {
  std::vector<std::string> out;
  for (const std::string& w : words) {
    out.push_back(w + "q");
    out.push_back(w.substr(0, w.size() - 1));
    std::string before = w;
    before.back() = static_cast<char>(before.back() - 1);
    out.push_back(before);
  }
  for (char c = 'a'; c <= 'z'; ++c) {
    out.push_back(std::string(1, c) + "\x7F");
    out.push_back(std::string(1, c) + "zzzz");
    out.push_back(std::string(1, c) + "'");
  }
  return out;
}

TEST(WordLookupTest, IndexAgreesWithScanOnAlphabeticalLists) {
  std::mt19937 random(13);
  for (int round = 0; round < 100; ++round) {
    std::vector<std::string> words = testing::AlphabeticalList(random, 120);
    Bytes d = Read(words);
    for (const std::string& w : words) {
      EXPECT_TRUE(FindByScan(d, w)) << w;
      EXPECT_TRUE(FindThroughIndex(d, w)) << w;
    }
    std::set<std::string> present(words.begin(), words.end());
    for (const std::string& w : AbsentNear(words)) {
      EXPECT_EQ(FindThroughIndex(d, w), FindByScan(d, w)) << w;
      if (!present.count(w) && w.size() > 1) {
        EXPECT_FALSE(FindByScan(d, w)) << w;
      }
    }
  }
}

TEST(WordLookupTest, RowsThatNeverOpened) {
  Bytes d = Read({"abbey", "b", "bored", "c", "cat"});
  for (const char* w : {"d", "dog", "zebra", "\x82lan"}) {
    EXPECT_FALSE(FindThroughIndex(d, w)) << w;
    EXPECT_FALSE(FindByScan(d, w)) << w;
  }
}

// Words whose first byte folds to no letter have no row; they are found
// in the records, before row a and after row z alike.
TEST(WordLookupTest, WordsWithoutARow) {
  std::vector<std::string> words = {"'tis", "1st"};
  for (char c = 'b'; c <= 'z'; ++c) words.emplace_back(1, c);
  for (const char* w : {"zeta", "{b", "\xE1", "\xE1" "e", "\xFA", "\xFA" "b"}) words.push_back(w);
  Bytes d = Read(words);
  for (const std::string& w : words) EXPECT_TRUE(FindThroughIndex(d, w)) << w;
  for (const char* w : {"2nd", "{c", "\xE1" "x"}) {
    EXPECT_FALSE(FindThroughIndex(d, w)) << w;
    EXPECT_FALSE(FindByScan(d, w)) << w;
  }
}

struct CanonicalCase {
  const char* what;
  std::vector<std::string> words;
  const char* query;
};

// Words that are the same in a dictionary: both ways find them.
const CanonicalCase kSame[] = {
    {"digit for accent", {"b", "b\x81ro", "c"}, "b1ro"},
    {"accent for digit", {"a3d", "b"}, "a\x83" "d"},
    {"token character as typed", {"a\"d", "b"}, "a\"d"},
    {"second byte below a", {"a-b", "b"}, "a-b"},
    {"second byte above z", {"a{", "b"}, "a{"},
};

TEST(WordLookupTest, CanonicalFormsAreCompared) {
  for (const CanonicalCase& c : kSame) {
    Bytes d = Read(c.words);
    EXPECT_TRUE(FindByScan(d, c.query)) << c.what;
    EXPECT_TRUE(FindThroughIndex(d, c.query)) << c.what;
  }
}

// Only a scan finds words filed under other bytes than the query's.
TEST(WordLookupTest, SameWordFiledElsewhere) {
  const CanonicalCase cases[] = {
      {"one-letter b and b XOR 0x80", {"b", "\x02", "c"}, "\x82"},
      {"token character for its letters", {"a\"d", "b"}, "aedd"},
  };
  for (const CanonicalCase& c : cases) {
    Bytes d = Read(c.words);
    EXPECT_TRUE(FindByScan(d, c.query)) << c.what;
    EXPECT_FALSE(FindThroughIndex(d, c.query)) << c.what;
  }
}

// Out of order, the index can miss what a scan finds.
TEST(WordLookupTest, ScanFindsWhatAnUnorderedIndexMisses) {
  Bytes d = Read({"b", "bz", "ca", "bc", "c"});
  EXPECT_TRUE(FindByScan(d, "bc"));
  EXPECT_FALSE(FindThroughIndex(d, "bc"));
  Bytes lagging = Read({"am", "c", "cat"});
  EXPECT_TRUE(FindByScan(lagging, "cat"));
  EXPECT_FALSE(FindThroughIndex(lagging, "cat"));
}

}  // namespace
}  // namespace lexiform
