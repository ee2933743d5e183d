// The index check against the encoder and index builder: every dictionary
// they write passes, and a changed entry is named by its offset.
#include <gtest/gtest.h>

#include <random>

#include "dictionary/canonical_word.h"
#include "dictionary/index_check.h"
#include "tests/dictionary/record_writer.h"
#include "tests/dictionary/word_lists.h"

namespace lexiform {
namespace {

using testing::CompileWords;

std::optional<DictionaryProblem> Check(const testing::Bytes& file) {
  Dictionary d;
  if (auto problem = ReadDictionary(file, d)) return problem;
  return CheckIndex(d);
}

struct ListCase {
  const char* what;
  std::vector<std::string> words;
};

const ListCase kLists[] = {
    {"empty list", {}},
    {"worked example", {"abbey", "abbeys", "acting", "b", "bored", "b\x81ro", "c"}},
    {"missing letter", {"am", "c", "cat"}},
    {"accented one-letter word opens a row", {"ab", "\x82", "eat"}},
    {"words after z", {"b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
                       "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "za", "{b", "{c"}},
    {"one-letter words past row z", {"b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                     "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y",
                                     "z", "zz", "\xFF", "\x7B"}},
    {"digit where an accent could be", {"ab", "a3d", "\x83" "e", "b", "b;x", "c"}},
    {"token and control bytes in the first two places", {"\"x", "a\"z", "a\x05z", "b"}},
    {"one-letter words that overlap", {"\x85", "\x85" "b", "b", "\xA0", "\x20", "!", "c"}},
};

TEST(IndexCheckTest, CompiledListsPass) {
  for (const ListCase& c : kLists) {
    auto problem = Check(CompileWords(c.words).File);
    EXPECT_FALSE(problem) << c.what << ": " << DescribeProblem(*problem);
  }
}

// Any list the compiler accepts, with every kind of overlapping code, in
// and out of order.
TEST(IndexCheckTest, GeneratedListsPass) {
  std::string oneByte = "abcdefghijklmnopqrstuvwxyz0123456789!-'";
  for (int b = 0x80; b <= 0xFF; ++b) {
    if (b < 0xE1 || b > 0xFA) oneByte.push_back(static_cast<char>(b));
  }
  std::mt19937 random(12);
  for (int round = 0; round < 400; ++round) {
    std::vector<std::string> words;
    if (round % 2 == 0) {
      words = testing::AlphabeticalList(random, 80);
    } else {
      words = testing::AcceptedWords(
          testing::RandomWords(random, 80, testing::kOverlappingAlphabet, oneByte));
      // Token characters read back as their letters; a word that would
      // read back longer than 30 bytes is one the reader refuses.
      std::erase_if(words, [](const std::string& w) { return CanonicalOfWord(w).size() > 30; });
      words = testing::AcceptedWords(words);
    }
    auto problem = Check(CompileWords(words).File);
    ASSERT_FALSE(problem) << "round " << round << ": " << DescribeProblem(*problem);
  }
}

testing::Bytes WithEntry(testing::Bytes file, std::uint8_t row, std::uint8_t column,
                         std::uint32_t value) {
  PairIndex index;
  std::copy(file.begin(), file.begin() + PairIndexSize, index.Bytes.begin());
  index.Set(row, column, value);
  std::copy(index.Bytes.begin(), index.Bytes.end(), file.begin());
  return file;
}

TEST(IndexCheckTest, ChangedEntriesAreNamed) {
  // Records: a 2704, abbey 2705, abbeys 2709, acting 2710, b 2714,
  // bored 2715, büro 2718, c 2722.
  testing::Bytes good =
      CompileWords({"abbey", "abbeys", "acting", "b", "bored", "b\x81ro", "c"}).File;
  struct Change {
    const char* what;
    std::uint8_t row, column;
    std::uint32_t value;
    std::uint32_t offset;
  };
  const Change changes[] = {
      {"column holding a later record", 'a', 'c', 2714, 8},
      {"column holding an earlier record", 'a', 'c', 2705, 8},
      {"entry cleared", 'b', 'p', 0, 164},
      {"row start moved", 'b', 'a', 2715, 104},
      {"row that never opened", 'd', 'a', 2722, 312},
      {"end of run not the last record", 'c', 'z', 2714, 308},
  };
  for (const Change& c : changes) {
    auto problem = Check(WithEntry(good, c.row, c.column, c.value));
    ASSERT_TRUE(problem) << c.what;
    EXPECT_EQ(problem->Offset, c.offset) << c.what << ": " << problem->What;
  }
}

TEST(IndexCheckTest, FilesTheCompilerDidNotFinish) {
  testing::Bytes file = CompileWords({"abbey", "b"}).File;
  std::fill(file.begin(), file.begin() + PairIndexSize, 0);
  auto problem = Check(file);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->Offset, 0u);
  EXPECT_NE(problem->What.find("all zero"), std::string::npos);

  testing::Bytes noSeed(PairIndexSize, 0);
  problem = Check(noSeed);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->Offset, FirstRecordOffset);
}

}  // namespace
}  // namespace lexiform
