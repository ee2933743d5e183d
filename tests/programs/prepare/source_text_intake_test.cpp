// Lists in Latin-1 and code page 1252 taken sixteen bytes at a time
// against one byte after another, at every offset of the vectors: the
// plain lines go the fast way, those with bytes of 0x80 and above are
// decoded, lowered where a capital lacks its code page 437 byte, or
// dropped, the same either way.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "programs/prepare/word_intake.h"

namespace lexiform::prepare {
namespace {

// Letters, capitals, white space, and bytes of 0x80 and above that each
// form decodes to a letter code page 437 has (é, ß), to a capital it
// lowers (À, and 1252's Ÿ), or to a character it lacks (ø, and 1252's Š;
// Latin-1's 0x8A, a control).
std::string RandomList(std::mt19937& random, int lines) {
  const std::vector<std::string> pieces = {"a", "e", "s", "Z", " ", "\t", "1", "-",
                                           "\xE9", "\xDF", "\xC0", "\xF8", "\x8A", "\x9F"};
  const std::vector<std::string> ends = {"\n", "\r\n", "\r"};
  std::string list;
  for (int i = 0; i < lines; ++i) {
    const int length = static_cast<int>(random() % 40);
    std::string line;
    while (static_cast<int>(line.size()) < length) line += pieces[random() % pieces.size()];
    list += line + ends[random() % ends.size()];
  }
  return list;
}

std::vector<std::uint8_t> Buffer(const std::string& list) {
  std::vector<std::uint8_t> buffer(list.begin(), list.end());
  buffer.resize(list.size() + IntakeSpare);
  return buffer;
}

std::string Taken(const std::vector<std::uint8_t>& buffer, const PieceWords& words,
                  const DropLog& log) {
  std::string out;
  for (const WordEntry& word : words.Words) {
    WordBytes bytes = WordOf(buffer.data(), word.End);
    out.append(bytes.begin(), bytes.end());
    out += "|" + std::to_string(word.Line) + "\n";
  }
  for (const DroppedWord& word : log.InLineOrder()) {
    out += std::to_string(word.Line) + " " + word.Shown + " " + word.Detail + "\n";
  }
  for (const auto* tally : {&log.Lacking(), &log.Lowered()}) {
    for (const CharacterTally::Count& count : tally->Highest(100)) {
      out += std::to_string(count.first) + ":" + std::to_string(count.second) + " ";
    }
    out += "\n";
  }
  return out + std::to_string(words.Lines) + " " + std::to_string(words.EmptyLines);
}

TEST(SourceTextIntake, VectorsGiveWhatBytesGiveInLatin1AndCp1252) {
  std::mt19937 random(5);
  for (TextForm form : {TextForm::Latin1, TextForm::Cp1252}) {
    for (int offset = 0; offset < 32; ++offset) {
      SCOPED_TRACE(offset);
      const std::string list = std::string(offset, 'x') + "\n" + RandomList(random, 200);
      std::vector<std::uint8_t> fast = Buffer(list);
      std::vector<std::uint8_t> plain = Buffer(list);
      PieceWords fastWords, plainWords;
      DropLog fastLog(true), plainLog(true);
      TakePiece(fast.data(), 0, list.size(), form, fastWords, fastLog);
      TakePieceByteByByte(plain.data(), 0, list.size(), form, plainWords, plainLog);
      ASSERT_FALSE(plainWords.Failure.has_value());
      EXPECT_EQ(Taken(fast, fastWords, fastLog), Taken(plain, plainWords, plainLog));
      EXPECT_GT(plainLog.Lowered().Total(), 0);
      EXPECT_GT(plainLog.Lacking().Total(), 0);
    }
  }
}

// The bytes of each form as code page 437 has them, one line each.
TEST(SourceTextIntake, EachFormGivesItsCodePageBytes) {
  struct FormCase {
    TextForm Form;
    std::string Line;
    std::string Word;  // empty: dropped
  };
  const FormCase cases[] = {
      {TextForm::Latin1, "K\xF6" "ln", "k\x94ln"},
      {TextForm::Latin1, "\xC0" "frica", "\x85" "frica"},
      {TextForm::Latin1, "\xC9" "cole", "\x90" "cole"},
      {TextForm::Latin1, "stra\xDF" "e", "stra\xE1" "e"},
      {TextForm::Latin1, "\x9F" "a", ""},
      {TextForm::Cp1252, "\x9F" "a", "\x98" "a"},
      {TextForm::Cp1252, "\x83" "x", "\x9F" "x"},
      {TextForm::Cp1252, "\x9C" "uvre", ""},
      {TextForm::Cp437, "\x9F" "x", "\x9F" "x"},
      {TextForm::Utf8, "\xC3\x80" "frica", "\x85" "frica"},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.Line);
    const std::string list = c.Line + "\n";
    std::vector<std::uint8_t> buffer = Buffer(list);
    PieceWords words;
    DropLog log(true);
    TakePieceByteByByte(buffer.data(), 0, list.size(), c.Form, words, log);
    ASSERT_FALSE(words.Failure.has_value());
    if (c.Word.empty()) {
      EXPECT_TRUE(words.Words.empty());
      EXPECT_EQ(log.CountOf(DropReason::NotInCodePage), 1);
      continue;
    }
    ASSERT_EQ(words.Words.size(), 1u);
    WordBytes bytes = WordOf(buffer.data(), words.Words[0].End);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.Word);
  }
}

}  // namespace
}  // namespace lexiform::prepare
