// The suggestion search against the plain way: the distance (letters put
// in, left out, changed, two neighbours swapped) worked out for every word
// of the set, in set order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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

}  // namespace
}  // namespace lexiform
