// The words of a text: what is a word, what is skipped, and where each
// stands in bytes and in characters.
#include <gtest/gtest.h>

#include "speller/text_words.h"

namespace lexiform {
namespace {

// Turns the words found into one string, so that each case is a single comparison. The text is cut
// by Offset and Length in bytes, but the number after @ is the column in characters: in "café
// naïve" the second word is at 5, though its byte offset is 6.
std::string Words(std::string_view text, bool checkAll = false,
                  TextEncodingOfWords encoding = TextEncodingOfWords::Utf8) {
  std::vector<TextWord> words;
  std::vector<TextCharacter> chars;
  TextWordOptions options;
  options.CheckAll = checkAll;
  FindTextWords(text, encoding, options, words, chars);
  std::string out;
  for (const TextWord& word : words) {
    if (!out.empty()) out += " ";
    out += std::string(text.substr(word.Offset, word.Length)) + "@" + std::to_string(word.Column);
  }
  return out;
}

TEST(TextWordsTest, WordsOfTexts) {
  struct Case {
    const char* Text;
    const char* Words;
  };
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {"Hello, world!", "Hello@0 world@7"},
      {"don't stop", "don't@0 stop@6"},
      {"don\u2019t", "don\u2019t@0"},
      {"'quoted' words'", "quoted@1 words@9"},
      {"mother-in-law -dash- a--b", "mother-in-law@0 dash@15 a@21 b@24"},
      {"caf\u00e9 na\u00efve \u00c9cole", "caf\u00e9@0 na\u00efve@5 \u00c9cole@11"},
      {"sm\u00f8rbr\u00f8d", "sm\u00f8rbr\u00f8d@0"},
      {"\u03b1\u03b2\u03b3 \u0434\u043e\u043c", "\u03b1\u03b2\u03b3@0 \u0434\u043e\u043c@4"},
      {"mp3 2nd 42 r2d2 word", "word@16"},
      {"see http://example.com/path and www.example.org now", "see@0 and@28 now@48"},
      {"mail bob@example.org or <ann@host.net>.", "mail@0 or@21"},
      {"a@b no-dot@host x", "a@0 b@2 no-dot@4 host@11 x@16"},
      {"tab\tseparated\r", "tab@0 separated@4"},
      {"\xff" "bad\xc3(utf\xe2\x82", "bad@1 utf@6"},
      {"\u00d7times\u00f7", "times@1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Words(c.Text), c.Words) << c.Text;
}

TEST(TextWordsTest, CheckAllKeepsNumbersUrlsAndAddresses) {
  EXPECT_EQ(Words("mp3 2nd", true), "mp3@0 2nd@4");
  // CheckAll lifts the skipping, not the splitting: colon, slashes and dots still part the words.
  EXPECT_EQ(Words("http://ex.com x", true), "http@0 ex@7 com@10 x@14");
  EXPECT_EQ(Words("bob@example.org", true), "bob@0 example@4 org@12");
}

// Each byte is one character in this encoding, so columns equal byte offsets: the two box
// characters fill 5 and 6, and the second word begins at 8.
TEST(TextWordsTest, CodePage437Text) {
  // 0x82 is é, 0x94 ö; 0xC4 is a box-drawing character.
  EXPECT_EQ(Words("caf\x82 \xc4\xc4 s\x94t", false, TextEncodingOfWords::Cp437), "caf\x82@0 s\x94t@8");
}

TEST(TextWordsTest, PiecesOfALongLineEndAfterASpace) {
  EXPECT_EQ(PieceEnd("short", 10), 5u);
  // The last space within the first 10 bytes is at 7, so the piece ends at 8 and "three" goes
  // whole into the next one.
  EXPECT_EQ(PieceEnd("one two three", 10), 8u);
  // With no space to end at, the cut falls at the limit itself, so a long run still gets divided.
  EXPECT_EQ(PieceEnd("onetwothreefour", 10), 10u);
  // Never inside a UTF-8 character: é is two bytes at 9 and 10.
  EXPECT_EQ(PieceEnd("abcdefghi\u00e9xyz", 10), 9u);
}

}  // namespace
}  // namespace lexiform
