// The fast paths of preparing against their plain twins: lines taken
// sixteen bytes at a time against one byte after another, and a list taken
// in pieces by several threads against one piece taken by the caller, on
// random lists whose lines fall at every offset of the vectors, with every
// kind of line the rules tell apart.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "programs/prepare/prepared_words.h"
#include "programs/prepare/word_intake.h"

namespace lexiform::prepare {
namespace {

// Lines of 0 to 40 bytes: letters and capitals, white space at the ends
// and inside, UTF-8 letters code page 437 has (é) and lacks (ø), a byte
// of code page 437 that is no UTF-8 (0x82), ß, digits; ended by LF, CR LF
// or CR.
std::string RandomList(std::mt19937& random, int lines, bool utf8) {
  const std::vector<std::string> pieces = {
      "a", "b", "e", "s", "z", "A", "Q", " ", "\t", "1", "'", "-",
      utf8 ? "\xC3\xA9" : "\x82", utf8 ? "\xC3\x9F" : "\xE1", utf8 ? "\xC3\xB8" : "\x9B"};
  const std::vector<std::string> ends = {"\n", "\r\n", "\r"};
  std::string list;
  std::vector<std::string> earlier;
  for (int i = 0; i < lines; ++i) {
    const int length = static_cast<int>(random() % 41);
    std::string line;
    while (static_cast<int>(line.size()) < length) line += pieces[random() % pieces.size()];
    // Repeats, so that some words come twice.
    if (random() % 4 == 0 && !earlier.empty()) line = earlier[random() % earlier.size()];
    earlier.push_back(line);
    list += line + ends[random() % ends.size()];
  }
  return list;
}

std::vector<std::uint8_t> Buffer(const std::string& list) {
  std::vector<std::uint8_t> buffer(list.begin(), list.end());
  buffer.resize(list.size() + IntakeSpare);
  return buffer;
}

std::string Words(const std::vector<std::uint8_t>& buffer, const std::vector<PieceWord>& words) {
  std::string out;
  for (const PieceWord& word : words) {
    WordBytes bytes = WordOf(buffer.data(), word.End);
    out.append(bytes.begin(), bytes.end());
    out += "|" + std::to_string(word.Line) + "|" + std::to_string(word.KeyTop) + "\n";
  }
  return out;
}

std::string Dropped(const DropLog& log) {
  std::string out;
  for (const DroppedWord& word : log.InLineOrder()) {
    out += std::to_string(word.Line) + " " + word.Shown + " " + word.Detail + "\n";
  }
  for (int r = 0; r < DropReasonCount; ++r) {
    out += std::to_string(log.CountOf(static_cast<DropReason>(r))) + " ";
  }
  return out;
}

TEST(TakePiece, VectorsGiveWhatBytesGiveAtEveryOffset) {
  std::mt19937 random(7);
  for (TextForm form : {TextForm::Utf8, TextForm::Cp437}) {
    for (int offset = 0; offset < 32; ++offset) {
      const std::string list = std::string(offset, 'x') + "\n" + RandomList(random, 300, form == TextForm::Utf8);
      std::vector<std::uint8_t> fast = Buffer(list);
      std::vector<std::uint8_t> plain = Buffer(list);
      PieceWords fastWords, plainWords;
      DropLog fastLog(true), plainLog(true);
      TakePiece(fast, 0, list.size(), form, fastWords, fastLog);
      TakePieceByteByByte(plain, 0, list.size(), form, plainWords, plainLog);
      ASSERT_FALSE(plainWords.Failure.has_value());
      EXPECT_EQ(Words(fast, fastWords.Words), Words(plain, plainWords.Words)) << offset;
      EXPECT_EQ(fastWords.Lines, plainWords.Lines);
      EXPECT_EQ(fastWords.EmptyLines, plainWords.EmptyLines);
      EXPECT_EQ(Dropped(fastLog), Dropped(plainLog));
    }
  }
}

std::string Prepared(const std::vector<std::uint8_t>& buffer, const PreparedWords& words) {
  std::string out;
  for (const auto& share : words.Shares) {
    for (const WordEntry& entry : share) {
      if (entry.End == 0) continue;
      WordBytes bytes = WordOf(buffer.data(), entry);
      out.append(bytes.begin(), bytes.end());
      out += "|" + std::to_string(entry.Line) + "\n";
    }
  }
  return out + words.AddedLetters + " " + std::to_string(words.Lines) + " " +
         std::to_string(words.EmptyLines);
}

TEST(PrepareWords, ThreadsGiveWhatOneGives) {
  std::mt19937 random(11);
  for (int round = 0; round < 6; ++round) {
    const std::string list = RandomList(random, 3000, true);
    for (bool keepAll : {true, false}) {
      std::vector<std::uint8_t> one = Buffer(list);
      std::vector<std::uint8_t> many = Buffer(list);
      PreparedWords oneWords, manyWords;
      DropLog oneLog(keepAll), manyLog(keepAll);
      PrepareWords(one, list.size(), TextForm::Utf8, 1, oneWords, oneLog);
      PrepareWords(many, list.size(), TextForm::Utf8, 2 + round, manyWords, manyLog);
      EXPECT_EQ(Prepared(many, manyWords), Prepared(one, oneWords));
      EXPECT_EQ(Dropped(manyLog), Dropped(oneLog));
    }
  }
  // A list that is not UTF-8 stops at the same line either way.
  std::string bad = RandomList(random, 2000, true);
  bad.insert(bad.size() / 2, "\xFF\n");
  std::vector<std::uint8_t> one = Buffer(bad);
  std::vector<std::uint8_t> many = Buffer(bad);
  PreparedWords oneWords, manyWords;
  DropLog oneLog(false), manyLog(false);
  PrepareWords(one, bad.size(), TextForm::Utf8, 1, oneWords, oneLog);
  PrepareWords(many, bad.size(), TextForm::Utf8, 5, manyWords, manyLog);
  ASSERT_TRUE(oneWords.Failure && manyWords.Failure);
  EXPECT_EQ(manyWords.Failure->Line, oneWords.Failure->Line);
  EXPECT_EQ(manyWords.Failure->Reason, oneWords.Failure->Reason);
}

}  // namespace
}  // namespace lexiform::prepare
