// The suggestion search against the plain way: the distance (letters put
// in, left out, changed, two neighbours swapped) worked out for every word
// of the set, in set order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "speller/suggestion_search.h"
#include "speller/word_set.h"

namespace lexiform {
namespace {

int PlainDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = static_cast<int>(i);
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

std::vector<SuggestionSearch::Candidate> Plain(const WordSet& words, std::string_view query) {
  std::vector<SuggestionSearch::Candidate> out;
  if (query.empty() || query.size() > 60) return out;
  for (std::size_t i = 0; i < words.Size(); ++i) {
    const int edits = PlainDistance(query, words.Word(i));
    if (edits >= 1 && edits <= MostEditsSuggested) out.push_back({i, edits});
  }
  return out;
}

const std::string kLong30 = "abcdefghijklmnopqrstuvwxyzabcd";

// Sorted as a dictionary's records come, with long shared prefixes,
// words of 1 and 30 letters, apostrophes and hyphens.
const std::vector<std::string> kWords = {
    "a", "ab", "abc", "abd", "able", "about", "above", "ac", "accommodate", "accommodated",
    "accommodates", "b", "ba", "bat", "bath", "bathe", "bathed", "baths", "c", "cat", "cats",
    "cat's", "don't", "dont", "e", "each", "hell", "hello", "help", "helped", "helper", "i",
    "ie", "ei", "receive", "received", "relieve", "tea", "ten", "the", "their", "there",
    "well", "well-known", "x", kLong30, kLong30 + "x", "zz"};

const std::vector<std::string> kQueries = {
    "a", "b", "q", "z", "ab", "ba", "ca", "act", "tah", "bta", "baht", "batht", "bathes",
    "acommodate", "accomodate", "acommodated", "accommmodate", "recieve", "releive", "recieved",
    "helo", "hlep", "hepl", "hellp", "helpre", "dont'", "dno't", "cats'", "ctas", "wellknown",
    "well-kown", "thier", "teh", "hte", "eth", "ie", "iee", kLong30, kLong30.substr(1),
    kLong30 + "y", "bacdefghijklmnopqrstuvwxyzabcd", kLong30.substr(0, 29) + "xx",
    std::string(60, 'a'), std::string(61, 'a'), ""};

// The search finds for `query` the words and edits the plain distance
// gives, in the same order.
void ExpectFoundAsPlainly(SuggestionSearch& search, const WordSet& words,
                          const std::string& query) {
  std::vector<SuggestionSearch::Candidate> found;
  search.Find(query, found);
  const std::vector<SuggestionSearch::Candidate> plain = Plain(words, query);
  ASSERT_EQ(found.size(), plain.size()) << query;
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].Word, plain[i].Word) << query;
    EXPECT_EQ(found[i].Edits, plain[i].Edits) << query << " " << words.Word(found[i].Word);
  }
}

TEST(SuggestionSearchTest, FindsWhatThePlainDistanceFinds) {
  WordSet words;
  for (const std::string& w : kWords) words.Append(w);
  words.Seal();
  SuggestionSearch search(words);
  for (const std::string& query : kQueries) {
    ExpectFoundAsPlainly(search, words, query);
  }
}

TEST(SuggestionSearchTest, WordsAddedSinceAreSearchedToo) {
  WordSet words;
  for (const std::string& w : kWords) words.Append(w);
  words.Seal();
  SuggestionSearch search(words);
  std::vector<SuggestionSearch::Candidate> found;
  search.Find("hellp", found);
  ASSERT_TRUE(words.Add("hellpp"));
  ASSERT_TRUE(words.Add("aardvark"));
  for (const std::string& query : {std::string("hellp"), std::string("ardvark"), std::string("a")}) {
    ExpectFoundAsPlainly(search, words, query);
  }
}

// Every string of at most `longest` letters from `letters`, shortest
// first, the empty one included.
std::vector<std::string> EveryString(std::string_view letters, int longest) {
  std::vector<std::string> all = {""};
  std::vector<std::string> level = {""};
  for (int length = 1; length <= longest; ++length) {
    std::vector<std::string> longer;
    for (const std::string& w : level) {
      for (char c : letters) longer.push_back(w + c);
    }
    level = longer;
    all.insert(all.end(), level.begin(), level.end());
  }
  return all;
}

// Every word of one to five letters over three letters, in order: words
// of one and two letters beside longer ones with the same start, every
// swap, doubling and change among them, and queries of one to six
// letters over four (one letter no word has), so that the band of counts
// meets both ends of the query and of the word in every way.
TEST(SuggestionSearchTest, EveryShortWordOfFewLetters) {
  std::vector<std::string> words = EveryString("abc", 5);
  words.erase(words.begin());
  std::sort(words.begin(), words.end());
  WordSet set;
  for (const std::string& w : words) set.Append(w);
  set.Seal();
  SuggestionSearch search(set);
  std::vector<std::string> queries = EveryString("abcd", 4);
  for (const char* q : {"abcab", "aabbc", "ccccc", "abcabc", "cbacba", "dddddd", "abcdab"}) queries.push_back(q);
  for (const std::string& query : queries) ExpectFoundAsPlainly(search, set, query);
}

// Bytes above 127 (accented letters of code page 437 in canonical forms),
// and queries of the longest length searched, whose last letters are
// where the matches of a step are shifted furthest.
TEST(SuggestionSearchTest, HighBytesAndTheLongestQueries) {
  const std::string high = "\x82t\xe9";
  const std::string longest = std::string(57, 'b') + "abc";
  const std::vector<std::string> list = {"\x82", "\x82t", high, high + "s", "\x8a\x82t\xe9", "et\xe9",
                                         std::string(58, 'b') + "ab", longest, longest + "d", longest + "de",
                                         longest + "def", std::string(59, 'b'), std::string(62, 'b'), "\xff\xfe"};
  WordSet words;
  for (const std::string& w : list) words.Append(w);
  words.Seal();
  SuggestionSearch search(words);
  for (const std::string& query : {high, std::string("\x82"), std::string("t\x82\xe9"), std::string("\xfe\xff"),
                                   longest, longest.substr(1), std::string(60, 'b'), std::string(58, 'b') + "ba",
                                   std::string(57, 'b') + "bca", std::string(60, 'b') + "a"}) {
    ExpectFoundAsPlainly(search, words, query);
  }
  // The steps worked out for one search serve the next, and another
  // search's.
  SuggestionSearch again(words);
  ExpectFoundAsPlainly(again, words, high);
  ExpectFoundAsPlainly(search, words, high);
}

// A prefix whose words take more records than a step's reach (16 MiB):
// passed over word by word, and the words after it still found.
TEST(SuggestionSearchTest, LargeFarPrefix) {
  std::vector<std::string> block;
  std::uint32_t seed = 26;
  for (int i = 0; i < 300000; ++i) {
    std::string word = "yyy";
    for (int k = 0; k < 20; ++k) {
      seed = seed * 1103515245u + 12345u;
      word.push_back(static_cast<char>('a' + (seed >> 16) % 26));
    }
    block.push_back(word);
  }
  std::sort(block.begin(), block.end());
  block.erase(std::unique(block.begin(), block.end()), block.end());
  WordSet words;
  words.Append("abcdefgx");
  for (const std::string& w : block) words.Append(w);
  words.Append("zz");
  words.Append("zzabcdefgh");
  words.Seal();
  SuggestionSearch search(words);
  std::string changed = block[block.size() / 2];
  changed[10] = changed[10] == 'a' ? 'b' : 'a';
  for (const std::string& query : {std::string("abcdefgh"), changed, std::string("yyy")}) {
    ExpectFoundAsPlainly(search, words, query);
  }
}

}  // namespace
}  // namespace lexiform
