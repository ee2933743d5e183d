// Checking words under the case rule, and the suggestions offered.
#include <gtest/gtest.h>

#include "speller/letter_case.h"
#include "speller/speller.h"
#include "tests/dictionary/record_writer.h"
#include "tests/support/fake_os.h"

namespace lexiform {
namespace {

using testing::CompileWords;
using testing::FakeOs;

// In the compiler's form: code page 437, A to Z lowered (0x82 é, 0x87 ç,
// 0x90 É).
const std::vector<std::string> kWords = {
    "accommodate", "b", "c", "caf\x82", "cat", "d", "don't", "e", "\x82" "cole", "eh", "f", "g", "h",
    "hello", "help", "hell", "i", "j", "k", "known", "l", "m", "n", "o", "p", "paris", "q", "r",
    "receive", "relieve", "s", "t", "tea", "ten", "the", "u", "v", "w", "well", "x", "y", "z"};

class SpellerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    os_.SetFile("dict", dictionary_);
    ASSERT_TRUE(speller_.Load("dict").Ok());
  }
  Verdict Check(std::string_view utf8) { return speller_.CheckUtf8(utf8); }
  std::vector<std::string> Suggest(std::string_view utf8, std::size_t most = 10) {
    return speller_.SuggestUtf8(utf8, most);
  }

  // Compiled before the fake system of the test is made: only one can be.
  testing::Bytes dictionary_ = CompileWords(kWords).File;
  // Declared after `dictionary_` on purpose, since members are built in that order and compiling
  // needs the fake system not to exist yet.
  FakeOs os_;
  Speller speller_;
};

TEST_F(SpellerTest, CaseRule) {
  struct Case {
    const char* Word;
    Verdict Expected;
  };
  // Capitals are accepted in any mix, but accents are not folded: "ecole" fails although "école"
  // is a word. U+2019 serves as an apostrophe. "well-known" is not in the list and passes by its
  // parts, "well" and "known". Code page 437 has no Á but does have á, so that word is only
  // misspelled, while ø and the Cyrillic letters have no place there in either case.
  const Case cases[] = {
      {"hello", Verdict::Correct},         {"Hello", Verdict::Correct},
      {"HELLO", Verdict::Correct},         {"hElLo", Verdict::Correct},
      {"Paris", Verdict::Correct},         {"caf\u00e9", Verdict::Correct},
      {"CAF\u00c9", Verdict::Correct},     {"\u00e9cole", Verdict::Correct},
      {"\u00c9cole", Verdict::Correct},    {"\u00c9COLE", Verdict::Correct},
      {"ecole", Verdict::Misspelled},      {"cafe", Verdict::Misspelled},
      {"don't", Verdict::Correct},         {"don\u2019t", Verdict::Correct},
      {"Don\u2019t", Verdict::Correct},    {"dont", Verdict::Misspelled},
      {"well-known", Verdict::Correct},    {"well-knwn", Verdict::Misspelled},
      {"helo", Verdict::Misspelled},       {"sm\u00f8rbr\u00f8d", Verdict::NotInCodePage},
      {"\u00c1", Verdict::Misspelled},     {"\u0434\u043e\u043c", Verdict::NotInCodePage},
  };
  for (const Case& c : cases) EXPECT_EQ(Check(c.Word), c.Expected) << c.Word;
}

TEST_F(SpellerTest, SuggestionsBestFirstWithTheWordsCapitals) {
  // Only the first suggestion is compared, which leaves the order of the rest free. The capitals
  // come from the typed word: "Teh" gives "The", "TEH" gives "THE".
  EXPECT_EQ(Suggest("teh").front(), "the");
  EXPECT_EQ(Suggest("Teh").front(), "The");
  EXPECT_EQ(Suggest("TEH").front(), "THE");
  EXPECT_EQ(Suggest("helo").front(), "hello");
  EXPECT_EQ(Suggest("recieve").front(), "receive");
  EXPECT_EQ(Suggest("acommodate").front(), "accommodate");
  // Two letters are missing here, a c and an m, so a word two edits away must still be reached.
  EXPECT_EQ(Suggest("acomodate").front(), "accommodate");
  EXPECT_EQ(Suggest("cafe").front(), "caf\u00e9");
  EXPECT_EQ(Suggest("Ecole").front(), "\u00c9cole");
  EXPECT_EQ(Suggest("dont").front(), "don't");
  // "hello", "help" and "hell" are each one edit from "helo", so a result of two comes from the
  // limit and not from a lack of words.
  EXPECT_EQ(Suggest("helo", 2).size(), 2u);
  EXPECT_TRUE(Suggest("helo", 0).empty());
  EXPECT_TRUE(Suggest("qqqqqqqq").empty());
  EXPECT_TRUE(Suggest("sm\u00f8rbr\u00f8d").empty());
  // Never the word itself, never twice.
  std::vector<std::string> tea = Suggest("tea");
  EXPECT_EQ(std::count(tea.begin(), tea.end(), "tea"), 0);
  for (const std::string& s : tea) EXPECT_EQ(std::count(tea.begin(), tea.end(), s), 1) << s;
}

TEST_F(SpellerTest, AcceptedWordsAreFoundAndOffered) {
  // Shows that the dictionary lacks the word, so that the Correct verdicts further down can only
  // come from Accept.
  EXPECT_EQ(Check("zorblat"), Verdict::Misspelled);
  // Accepted with a capital, yet the small-letter form is found afterwards: the capital is not
  // part of what is remembered.
  EXPECT_TRUE(speller_.Accept(U"Zorblat"));
  EXPECT_EQ(Check("zorblat"), Verdict::Correct);
  EXPECT_EQ(Check("ZORBLAT"), Verdict::Correct);
  // The last two letters are swapped. The suggestion follows the typed word's small letters, not
  // the capital the word was accepted with.
  EXPECT_EQ(Suggest("zorblta").front(), "zorblat");
  // A word that code page 437 cannot express is refused, and so is the empty one; callers have to
  // look at the result.
  EXPECT_FALSE(speller_.Accept(U"sm\u00f8rbr\u00f8d"));
  EXPECT_FALSE(speller_.Accept(U""));
}

TEST(LetterCaseTest, ShapesAndCapitals) {
  EXPECT_EQ(ShapeOf(U"word"), CaseShape::Lower);
  EXPECT_EQ(ShapeOf(U"Word"), CaseShape::FirstCapital);
  // One small letter after the first capital is enough for FirstCapital, whatever capitals come
  // later.
  EXPECT_EQ(ShapeOf(U"McDonald"), CaseShape::FirstCapital);
  EXPECT_EQ(ShapeOf(U"WORD"), CaseShape::AllCapitals);
  // A lone capital fits both shapes. It counts as FirstCapital, since AllCapitals would call for a
  // longer replacement to be written wholly in capitals.
  EXPECT_EQ(ShapeOf(U"I"), CaseShape::FirstCapital);
  EXPECT_EQ(ShapeOf(U"\u00c9COLE"), CaseShape::AllCapitals);
  std::u32string word = U"\u00e9cole";
  ApplyShape(word, CaseShape::AllCapitals);
  EXPECT_EQ(word, U"\u00c9COLE");
  // Goes through U+052F, the end of the Cyrillic Supplement. Each capital must have a small letter
  // of its own that leads back to it, as É (U+00C9) to é (U+00E9) and back; two capitals sharing
  // one small letter would fail here.
  for (char32_t c = 1; c < 0x0530; ++c) {
    if (IsCapitalLetter(c)) {
      EXPECT_NE(LowerLetter(c), c) << static_cast<unsigned>(c);
      EXPECT_EQ(UpperLetter(LowerLetter(c)), c) << static_cast<unsigned>(c);
    }
  }
}

}  // namespace
}  // namespace lexiform
