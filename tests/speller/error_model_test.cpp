// The typing cost against its plain twin: the same cost, and the same
// answer over a limit, for words that every kind of edit and spelling
// rule turns into one another, measured in turn against the same typed
// word (whose rows are kept) and against another.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "speller/error_model.h"

namespace lexiform {
namespace {

const std::u32string kLong(70, U'a');

// Words the rules, swaps, doubled letters, joiners and accents turn into
// one another; empty, one letter, and past the longest word measured.
const std::vector<std::u32string> kWords = {
    U"", U"a", U"x", U"s", U"ss", U"ks", U"cks", U"ee", U"ea", U"gh", U"phone", U"fone",
    U"nation", U"nashun", U"tension", U"tenshun", U"quick", U"kwik", U"back", U"bak", U"bac",
    U"box", U"boks", U"bocks", U"ghost", U"gost", U"knife", U"nife", U"write", U"rite",
    U"white", U"wite", U"receive", U"recieve", U"reciev", U"the", U"teh", U"hte", U"sees",
    U"seas", U"relevance", U"relevence", U"capable", U"capible", U"dependant", U"dependent",
    U"center", U"centre", U"judge", U"juje", U"school", U"skool", U"character", U"karacter",
    U"don't", U"dont", U"well-known", U"wellknown", U"caf\u00e9", U"cafe", U"na\u00efve",
    U"naive", U"\u00e9\u00e9\u00e9\u00e9\u00e9", U"eeeee", U"\u00fcber", U"uber",
    U"\u00e7a\u00e7\u00e9\u00e8x", U"accommodate", U"acommodate", U"occurred", U"occured",
    kLong, kLong + U"b", kLong.substr(0, 64), kLong.substr(0, 63) + U"b"};

const int kLimits[] = {0, 35, 100, 150, 250, 1 << 28};

// A word as a failure shows it: ASCII as it is, other letters as U+hex.
std::string Shown(const std::u32string& word) {
  std::string out;
  for (const char32_t c : word) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    out += c < 128 ? std::string(1, static_cast<char>(c)) : std::string(code);
  }
  return out;
}

TEST(ErrorModelTest, TypingCostIsThePlainCost) {
  for (const std::u32string& typed : kWords) {
    for (const std::u32string& intended : kWords) {
      for (int limit : kLimits) {
        EXPECT_EQ(TypingCost(typed, intended, limit), PlainTypingCost(typed, intended, limit))
            << std::string(typed.begin(), typed.end()) << " " << std::string(intended.begin(), intended.end())
            << " " << limit;
      }
    }
  }
}

// The limit only spares work: a cost within it comes back whole, one over
// it as over. Letters past ASCII in a row and a rule reaching back to the
// first row are where a row's least is easiest to misjudge.
TEST(ErrorModelTest, ALimitCutsOffOnlyWhatCostsMore) {
  std::vector<std::u32string> words = kWords;
  for (const char32_t* more : {U"\u00e9\u00e8\u00ea\u00ebx", U"\u00e9\u00e8\u00ea\u00eby",
                               U"\u00e7\u00e7\u00e7\u00e7\u00e7a", U"ough", U"o", U"tion", U"shun"}) {
    words.emplace_back(more);
  }
  for (const std::u32string& typed : words) {
    for (const std::u32string& intended : words) {
      const int whole = PlainTypingCost(typed, intended);
      for (int limit : kLimits) {
        for (int cost : {TypingCost(typed, intended, limit), PlainTypingCost(typed, intended, limit)}) {
          if (whole <= limit) {
            EXPECT_EQ(cost, whole) << Shown(typed) << " " << Shown(intended) << " " << limit;
          } else {
            EXPECT_GT(cost, limit);
          }
        }
      }
    }
  }
}

TEST(ErrorModelTest, AnotherTypedWordIsMeasuredAsItself) {
  // Typed words of the same length and of others, one after the other,
  // each against words the one before would cost differently.
  const std::vector<std::u32string> typed = {U"fone", U"fane", U"fon", U"phone", U"fone", U"x", U"ks"};
  for (const std::u32string& word : typed) {
    for (const std::u32string& intended : {std::u32string(U"phone"), std::u32string(U"cks"), std::u32string(U"fine")}) {
      EXPECT_EQ(TypingCost(word, intended), PlainTypingCost(word, intended));
    }
  }
}

TEST(ErrorModelTest, CommonMistakesCostLessThanPlainEdits) {
  EXPECT_LT(TypingCost(U"fone", U"phone"), PlainTypingCost(U"fone", U"none"));
  EXPECT_LT(TypingCost(U"recieve", U"receive"), TypingCost(U"recieve", U"relieve"));
  EXPECT_EQ(TypingCost(U"the", U"the"), 0);
}

}  // namespace
}  // namespace lexiform
