// The sound index against the plain way: every word whose key is the one
// asked for, or that key with one class left out, found by comparing the
// keys of all the words; and so again after words are added.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "speller/sound_key.h"
#include "speller/speller.h"
#include "speller/word_set.h"

namespace lexiform {
namespace {

std::vector<std::size_t> Plain(const WordSet& words, const std::string& key) {
  std::vector<std::string> keys = {key};
  for (std::size_t i = 1; i < key.size(); ++i) keys.push_back(key.substr(0, i) + key.substr(i + 1));
  std::vector<std::size_t> out;
  for (std::size_t w = 0; w < words.Size(); ++w) {
    const std::string wordKey = SoundKey(DisplayOfCanonical(words.Word(w)));
    if (wordKey.size() >= 4 && std::find(keys.begin(), keys.end(), wordKey) != keys.end()) out.push_back(w);
  }
  return out;
}

std::vector<std::size_t> Found(SoundIndex& index, const std::string& key) {
  std::vector<std::size_t> out;
  index.Find(key, false, out);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

const std::vector<std::string> kWords = {
    "algorithm", "algorithms", "logarithm", "cylinder", "cylinders", "philosophy", "filosofy", "knight",
    "night", "phantom", "fantom", "mississippi", "misisipi", "rhythm", "rhythms", "schedule", "skedule",
    "cat", "kat", "xylophone", "zylofone", "\x82tude", "etude", "thought", "taught"};

TEST(SoundIndexTest, FindsTheWordsOfTheKeyAndOfTheKeyOneClassShorter) {
  WordSet words;
  for (const std::string& w : kWords) words.Append(w);
  words.Seal();
  SoundIndex index(words);
  std::vector<std::string> keys;
  for (const std::string& w : kWords) keys.push_back(SoundKey(DisplayOfCanonical(w)));
  keys.push_back("zzzzzz");
  keys.push_back("");
  for (const std::string& key : keys) EXPECT_EQ(Found(index, key), Plain(words, key)) << key;
  // Words added after the first look are found beside the others.
  ASSERT_TRUE(words.Add("algoritm"));
  ASSERT_TRUE(words.Add("silinder"));
  ASSERT_TRUE(words.Add("zzzzzz"));
  keys.push_back(SoundKey(U"algoritm"));
  for (const std::string& key : keys) EXPECT_EQ(Found(index, key), Plain(words, key)) << key;
}

TEST(SoundIndexTest, AnEmptySetFindsNothing) {
  WordSet words;
  words.Seal();
  SoundIndex index(words);
  EXPECT_TRUE(Found(index, "lkrtm").empty());
  std::vector<std::size_t> out;
  index.Find("lkrtm", true, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace lexiform
