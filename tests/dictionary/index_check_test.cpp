// The index check against the encoder and index builder: every dictionary
// they write passes, and a changed entry is named by its offset.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "dictionary/reader/canonical_word.h"
#include "tests/dictionary/dictionary_reading.h"
#include "tests/dictionary/record_writer.h"
#include "tests/dictionary/word_lists.h"

namespace lexiform {
namespace {

using testing::CompileWords;

std::optional<DictionaryProblem> Check(const testing::Bytes& file) {
  ReadOutcome outcome = testing::CheckAll(file);
  EXPECT_EQ(outcome.Error, 0);
  if (outcome.Damaged) return outcome.Problem;
  return std::nullopt;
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
  for (int b = 0x80; b <= 0xFF; ++b) oneByte.push_back(static_cast<char>(b));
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

// One-letter words of the bytes 0xE1 to 0xFA (ß, Γ, π, ..., ·) share their
// records with the letters a to z; the builder opens a row for them
// wherever a row is still to open, and files the words that take their
// byte over under no row.
const ListCase kHighByteLists[] = {
    {"opens row b after row a", {"ab", "\xE1", "be", "c"}},
    {"opens row c in the middle of row b", {"ab", "b", "be", "\xE1", "ce"}},
    {"first word of the list", {"\xE1", "\xE1" "b", "ab", "b"}},
    {"at the start of a row, then words and a plural that take it over",
     {"ab", "\xE2", "\xE2" "c", "\xE2" "cs", "be", "c"}},
    {"in the middle of a row, then a word that takes it over",
     {"b", "bit", "\xE2", "\xE2" "t", "bot", "c"}},
    {"the letter in the middle of its row opens nothing", {"b", "bit", "b", "bot", "c"}},
    {"longer shared beginnings", {"b", "\xE2", "\xE2" "ad", "\xE2" "ae", "\xE2" "aes", "c", "ca"}},
    {"after row z", {"b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p",
                     "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "za", "\xFA", "\xFA" "b",
                     "\xFA" "bs", "zc", "\xE1", "\xE1" "z"}},
};

TEST(IndexCheckTest, OneLetterWordsOfHighBytesPass) {
  for (const ListCase& c : kHighByteLists) {
    auto problem = Check(CompileWords(c.words).File);
    EXPECT_FALSE(problem) << c.what << ": " << DescribeProblem(*problem);
  }
}

// A tail cannot hold a byte above 0xA8 (the compiler stops there), so such
// a byte only comes through the beginning a word shares with the one before.
bool Storable(const std::string& word, const std::string& prev) {
  if (word.size() == 1) return true;
  std::size_t shared = 0;
  while (shared < word.size() && shared < prev.size() && word[shared] == prev[shared]) ++shared;
  return std::all_of(word.begin() + static_cast<std::ptrdiff_t>(shared), word.end(),
                     [](char c) { return static_cast<std::uint8_t>(c) <= AccentLast; });
}

// Lists of letters, accented bytes and one-letter words of 0xE1 to 0xFA,
// each now and then followed by words and plurals that take its byte over,
// in alphabetical lists and in random ones.
std::vector<std::string> HighByteList(std::mt19937& random) {
  constexpr int kWords = 40;
  constexpr int kHighWords = 8;
  constexpr std::uint8_t kFirstHigh = 'a' | SingleLetterFlag;
  const std::string& longer = testing::kPlainAlphabet;
  std::vector<std::string> words = random() % 2 ? testing::AlphabeticalList(random, kWords)
                                                : testing::RandomWords(random, kWords, longer);
  for (int i = 0; i < kHighWords; ++i) {
    std::vector<std::string> run = {
        std::string(1, static_cast<char>(kFirstHigh + random() % IndexLetters))};
    for (std::size_t k = random() % 4; k > 0; --k) {
      std::string tail = testing::RandomWords(random, 1, longer).front();
      run.push_back(random() % 3 ? run.back().substr(0, 1 + random() % run.back().size()) + tail
                                 : run.back() + "s");
    }
    auto at = static_cast<std::ptrdiff_t>(random() % (words.size() + 1));
    words.insert(words.begin() + at, run.begin(), run.end());
  }
  // The lines the compiler takes, each different from the one before.
  std::vector<std::string> out;
  std::string prev(1, static_cast<char>(SeedWordLetter));
  for (const std::string& word : words) {
    if (word == prev || word.size() > MaxWordLength || !Storable(word, prev)) continue;
    out.push_back(word);
    prev = word;
  }
  return out;
}

TEST(IndexCheckTest, GeneratedListsWithHighOneLetterWordsPass) {
  std::mt19937 random(29);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> words = HighByteList(random);
    testing::CompiledWords compiled = CompileWords(words);
    ASSERT_EQ(compiled.Results.size(), words.size()) << "round " << round;
    auto problem = Check(compiled.File);
    ASSERT_FALSE(problem) << "round " << round << ": " << DescribeProblem(*problem);
  }
}

std::uint32_t PairIndexEntry(const testing::Bytes& file, std::uint8_t row, std::uint8_t column) {
  PairIndex index;
  std::copy(file.begin(), file.begin() + PairIndexSize, index.Bytes.begin());
  return index.Get(row, column);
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

// Changes the high-byte readings cannot explain. The entry named may be a
// later one than the entry changed, where the change first fits one reading
// and a later entry then rules it out.
TEST(IndexCheckTest, ChangedEntriesNextToHighOneLetterWordsAreNamed) {
  struct Change {
    const char* what;
    std::vector<std::string> words;
    std::uint8_t row, column;
    std::uint32_t value;
    std::uint32_t offset;
  };
  // Records of the first list: a 2704, ab 2705, ß 2707, be 2708, c 2711.
  const std::vector<std::string> early = {"ab", "\xE1", "be", "c"};
  // a 2704, ab 2705, Γ 2707, Γc 2708, Γcs 2710, be 2711, c 2714.
  const std::vector<std::string> taken = {"ab", "\xE2", "\xE2" "c", "\xE2" "cs", "be", "c"};
  // a 2704, b 2705, bit 2706, b 2709, bot 2710, c 2713.
  const std::vector<std::string> letter = {"b", "bit", "b", "bot", "c"};
  // a 2704, b 2705, ba 2706, bb 2708, bc 2710, c 2712: once bb shows
  // whether b was the letter, the rest of the row is held to that.
  const std::vector<std::string> plain = {"b", "ba", "bb", "bc", "c"};
  const Change changes[] = {
      {"row b not opened by ß", early, 'b', 'a', 2711, 8},
      {"column after ß's row opened", early, 'b', 'c', 2711, 112},
      {"the word after Γ set its columns", taken, 'b', 'b', 2708, 112},
      {"the plural after Γ set its column", taken, 'b', 'b', 2710, 108},
      {"the repeated letter b opened row c", letter, 'c', 'a', 2709, 140},
      {"the word after the repeated b is skipped", letter, 'b', 'j', 2713, 140},
      {"a word of an ordinary row is skipped", plain, 'b', 'b', 2710, 108},
  };
  for (const Change& c : changes) {
    testing::Bytes good = CompileWords(c.words).File;
    ASSERT_FALSE(Check(good)) << c.what;
    auto problem = Check(WithEntry(good, c.row, c.column, c.value));
    ASSERT_TRUE(problem) << c.what;
    EXPECT_EQ(problem->Offset, c.offset) << c.what << ": " << problem->What;
  }
}

// A leading \x91 (ae, code 0x41) has one reading: the code would be a
// capital as a raw byte, which no word holds. So the check does not accept
// the entries of a word that set nothing where the ae word set columns.
TEST(IndexCheckTest, ALeadingAeHasOneReading) {
  std::vector<std::string> words;
  for (char c = 'b'; c <= 'z'; ++c) words.emplace_back(1, c);
  words.emplace_back("\x91x");  // folds to zx: sets (z, b) to (z, x)
  words.emplace_back("zz");      // sets (z, y) and (z, z)
  const testing::Bytes good = CompileWords(words).File;
  ASSERT_FALSE(Check(good));
  const testing::ReadBack read = testing::ReadAll(good);
  ASSERT_TRUE(read.Outcome.Ok());
  const std::uint32_t ae = read.Records[read.Records.size() - 2].Offset;
  const std::uint32_t zz = read.Records.back().Offset;
  testing::Bytes file = good;
  for (char column = 'b'; column <= 'x'; ++column) {
    ASSERT_EQ(PairIndexEntry(file, 'z', static_cast<std::uint8_t>(column)), ae);
    file = WithEntry(file, 'z', static_cast<std::uint8_t>(column), zz);
  }
  // The entries as they would be had the word been "Ax", which sets nothing.
  auto problem = Check(file);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->Offset, PairIndex::EntryOffset('z', 'b')) << problem->What;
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
