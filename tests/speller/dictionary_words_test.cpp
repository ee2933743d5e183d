// The words of a dictionary read into memory: every word found, and every
// file that is not a whole, sound dictionary refused with the reason.
#include <gtest/gtest.h>

#include <cerrno>

#include "dictionary/reader/canonical_word.h"
#include "speller/dictionary_words.h"
#include "speller/word_set.h"
#include "tests/dictionary/record_writer.h"
#include "tests/support/fake_os.h"

namespace lexiform {
namespace {

using testing::Bytes;
using testing::CompileWords;
using testing::FakeOs;

const std::vector<std::string> kWords = {"abbey", "abbeys", "able", "b", "bedroom", "c", "cat",
                                         "d", "\x82t\x82", "e", "\x82" "cole", "x", "zoo"};

// The file goes into the fake system under the very name the loader is given. A fault set on `os`
// before this call therefore strikes the load itself.
ReadOutcome Load(FakeOs& os, const Bytes& file, WordSet& words) {
  os.SetFile("dict", file);
  return LoadDictionaryWords(FileNameString("dict").data(), words);
}

TEST(DictionaryWordsTest, EveryWordOfASoundFileIsThere) {
  // Compiled before the FakeOs below exists, because only one fake system can be alive at a time.
  const Bytes file = CompileWords(kWords).File;
  FakeOs os;
  WordSet words;
  ASSERT_TRUE(Load(os, file, words).Ok());
  EXPECT_TRUE(words.Contains("a"));  // the seed
  // The set is asked in canonical form, so the code page 437 spelling has to be converted first.
  for (const std::string& word : kWords) EXPECT_TRUE(words.Contains(CanonicalOfWord(word))) << word;
  EXPECT_FALSE(words.Contains("abbe"));
  EXPECT_FALSE(words.Contains("cats"));
  // The 13 words listed and the seed make 14. The exact count also catches stray words that no
  // Contains line asks about.
  EXPECT_EQ(words.Size(), kWords.size() + 1);
}

TEST(DictionaryWordsTest, DamagedFilesAreRefusedAndLeaveNoWords) {
  const Bytes sound = CompileWords(kWords).File;
  Bytes cut(sound.begin(), sound.end() - 1);  // the last record loses its end
  Bytes zeroHeader = sound;
  // Only the pair index is cleared; the records behind it stay as they were compiled.
  std::fill(zeroHeader.begin(), zeroHeader.begin() + PairIndexSize, 0);
  Bytes badRecord = sound;
  badRecord[FirstRecordOffset + 1] = 0x7F;  // a byte no record begins with
  Bytes wrongEntry = sound;
  // Flipping one bit makes the byte differ from the sound one whatever its value was, which
  // writing a fixed number would not ensure.
  wrongEntry[4] ^= 1;  // entry (a, b) names another offset
  std::string text;
  while (text.size() < 4000) text += "This is a plain text, not a dictionary.\n";
  const Bytes shortFile(100, 0x61);
  for (const Bytes& file : {cut, zeroHeader, badRecord, wrongEntry, testing::ToBytes(text), shortFile}) {
    // Made anew for each file: two fake systems cannot live together, and words left from an
    // earlier round would spoil the check for an empty set.
    FakeOs os;
    WordSet words;
    ReadOutcome outcome = Load(os, file, words);
    EXPECT_TRUE(outcome.Damaged);
    EXPECT_FALSE(outcome.Problem.What.empty());
    // Even the seed must be absent. The cut file is the hard case: its damage is at the very end,
    // after sound records, and none of their words may stay behind.
    EXPECT_EQ(words.Size(), 0u);
    EXPECT_FALSE(words.Contains("a"));
  }
}

TEST(DictionaryWordsTest, ReadErrorsAreTheSystemsErrors) {
  // Enough words for the file to take several reads.
  std::vector<std::string> many;
  // From w10000 to w19999 the numbers all have five digits, so counting order is also sorted
  // order.
  for (int i = 10000; i < 20000; ++i) many.push_back("w" + std::to_string(i));
  const Bytes sound = CompileWords(many).File;
  // Guards the loop below: in a file small enough for fewer than three reads, the later faults
  // would never strike.
  ASSERT_GT(sound.size(), 2u * 10000);
  {
    FakeOs os;
    WordSet words;
    ReadOutcome outcome = LoadDictionaryWords(FileNameString("missing").data(), words);
    EXPECT_EQ(outcome.Error, ENOENT);
  }
  // With n at 2 or 3 part of the file has already been read when the error comes, and the set must
  // still end up empty.
  for (std::size_t n = 1; n <= 3; ++n) {
    FakeOs os;
    os.FailNth(testing::OsCall::Read, n, EIO);
    WordSet words;
    ReadOutcome outcome = Load(os, sound, words);
    EXPECT_EQ(outcome.Error, EIO) << n;
    EXPECT_EQ(words.Size(), 0u);
  }
}

TEST(WordSetTest, AddedAndAppendedWordsAreKeptOnce) {
  WordSet words;
  // Repeats may be appended; after Seal the first of each keeps its place. Here cat is 0, dog 1
  // and bird 2.
  for (const char* word : {"cat", "dog", "cat", "bird", "dog"}) words.Append(word);
  words.Seal();
  EXPECT_EQ(words.Size(), 3u);
  EXPECT_EQ(words.Word(0), "cat");
  EXPECT_EQ(words.Word(2), "bird");
  EXPECT_TRUE(words.Add("fish"));
  EXPECT_FALSE(words.Add("cat"));
  EXPECT_FALSE(words.Add(""));
  EXPECT_FALSE(words.Add(std::string(256, 'x')));
  for (const char* word : {"cat", "dog", "bird", "fish"}) EXPECT_TRUE(words.Contains(word)) << word;
  EXPECT_FALSE(words.Contains("ca"));
  EXPECT_FALSE(words.Contains(""));
  // Enough words that the table grows several times.
  for (int i = 0; i < 5000; ++i) words.Add("w" + std::to_string(i));
  for (int i = 0; i < 5000; ++i) EXPECT_TRUE(words.Contains("w" + std::to_string(i)));
  // The four words from above and w0 to w4999; the refused additions count for nothing.
  EXPECT_EQ(words.Size(), 5004u);
}

}  // namespace
}  // namespace lexiform
