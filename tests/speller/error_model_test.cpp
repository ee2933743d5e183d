// The typing cost against its plain twin: the same cost, and the same
// answer over a limit, for words that every kind of edit and spelling
// rule turns into one another, measured in turn against the same typed
// word (whose rows are kept) and against another.
#include <gtest/gtest.h>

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
