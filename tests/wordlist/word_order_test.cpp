// The order of words: a table of words in the order they must come, each
// pair of which is checked both ways and through the sort key, and random
// words over the bytes where the rules meet, on which the order must be a
// total order that the key never contradicts.
#include "wordlist/word_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace lexiform {
namespace {

WordBytes Bytes(const std::string& word) {
  return {reinterpret_cast<const std::uint8_t*>(word.data()), word.size()};
}

int Sign(int value) { return (value > 0) - (value < 0); }

// Code page 437: 0x80 Ç, 0x82 é, 0x83 â, 0x85 à, 0x87 ç, 0x8E Ä, 0x90 É,
// 0x91 æ, 0x98 ÿ, 0xA6 ª, 0xE1 ß.
const std::vector<std::string> kInOrder = {
    // The one-letter word opens its row; the word folding alike follows.
    "a", "\x85",
    // Second bytes below a, then letters; words that fold alike in the
    // order of their own bytes; a word before its longer continuations.
    "a'", "a-b", "a1", "aa", "\x83" "a", "ab", "\x8E" "b", std::string("ab\0", 3), "abc",
    // Past the eight bytes of the key.
    "abcdefgh", "abcdefghi", "\x83" "bcdefghi", "abcdefghj",
    // ç folds to z; second bytes above z come last in the row.
    "az", "a\x87", "a{", "a\x80", "a\xE1",
    "b", "ba",
    // Accented capitals are kept and fold like their small letters.
    "e", "\x82", "\x90", "ecole", "\x82" "cole", "\x90" "cole", "ef",
    "y", "\x98",
    // ç and æ as first letters are filed under z.
    "z", "\x87", "\x91", "za", "\x87" "a", "zz",
    // Words without a row, after every row, by their own bytes.
    "\x01", "'s", "-", "1", "10", "2nd", "{", "\x80", "\x80" "a", "\xA6", "\xE1", "\xE1" "a",
    "\xFF",
};

TEST(WordOrder, TableIsInOrderPairByPairAndByKey) {
  for (std::size_t i = 0; i < kInOrder.size(); ++i) {
    EXPECT_EQ(CompareWords(Bytes(kInOrder[i]), Bytes(kInOrder[i])), 0) << i;
    for (std::size_t j = i + 1; j < kInOrder.size(); ++j) {
      WordBytes a = Bytes(kInOrder[i]);
      WordBytes b = Bytes(kInOrder[j]);
      EXPECT_LT(CompareWords(a, b), 0) << "word " << i << " before word " << j;
      EXPECT_GT(CompareWords(b, a), 0) << "word " << j << " after word " << i;
      EXPECT_LE(WordOrderKey(a), WordOrderKey(b)) << "keys of words " << i << " and " << j;
    }
  }
}

TEST(WordOrder, RowsAreTheFirstBytesThatFoldToLetters) {
  for (int byte : {int{'a'}, int{'z'}, 0x82, 0x87, 0x91, 0x92, 0x9F, 0xA5}) {
    EXPECT_TRUE(HasIndexRow(static_cast<std::uint8_t>(byte))) << byte;
  }
  for (int byte : {0x00, 0x27, 0x31, 0x41, 0x60, 0x7B, 0x80, 0xA6, 0xE1, 0xFF}) {
    EXPECT_FALSE(HasIndexRow(static_cast<std::uint8_t>(byte))) << byte;
  }
}

// Words from the bytes where the rules meet: letters and the accented
// bytes folding to them, bytes just outside a to z, bytes without a row,
// and 0, which the key treats like a missing byte.
std::vector<std::string> RandomWords(int count, std::uint32_t seed) {
  const std::string alphabet("ab\x83\x85\x8E" "z\x87\x91" "{`\x80\xA6\xE1'1\0", 16);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> length(1, 12);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) {
    std::string word;
    for (int n = length(random); n > 0; --n) word += alphabet[pick(random)];
    // Shared beginnings make the later bytes decide.
    if (i > 0 && random() % 2 == 0) word = words.back().substr(0, random() % 10) + word;
    words.push_back(word);
  }
  return words;
}

TEST(WordOrder, RandomWordsAreTotallyOrderedAndTheKeyAgrees) {
  const std::vector<std::string> words = RandomWords(400, 14);
  for (const std::string& a : words) {
    for (const std::string& b : words) {
      const int ab = CompareWords(Bytes(a), Bytes(b));
      ASSERT_EQ(Sign(ab), -Sign(CompareWords(Bytes(b), Bytes(a))));
      ASSERT_EQ(ab == 0, a == b);
      if (WordOrderKey(Bytes(a)) < WordOrderKey(Bytes(b))) {
        ASSERT_LT(ab, 0);
      }
    }
  }
  // Transitivity: sorted by the order, every later word comes after every
  // earlier one.
  std::vector<std::string> sorted = words;
  std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    return CompareWords(Bytes(a), Bytes(b)) < 0;
  });
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    for (std::size_t j = i + 1; j < sorted.size(); ++j) {
      ASSERT_LE(CompareWords(Bytes(sorted[i]), Bytes(sorted[j])), 0) << i << " " << j;
    }
  }
}

std::size_t SharedBytes(const std::string& a, const std::string& b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

// The comparison after a shared beginning against the plain one: every
// pair of bytes where two words first differ, at the first byte (rows
// against no rows), past it in a word with a row and in one without, at
// either end of the key's bytes and at the last byte a word may have, with
// and without bytes after; and words of which one begins the other.
TEST(WordOrder, AfterSharedAgreesWithThePlainComparisonOnEveryBytePair) {
  const std::vector<std::string> beginnings = {
      "", "a", "\x83", "q", "1", "\x80", "\xE1", "abcdefg", "abcdefgh", "\x85" "bcdefghijklmn",
      std::string(29, 'z'), std::string(29, '-')};
  const std::vector<std::string> endings = {"", "a", "\x85", "zz"};
  for (const std::string& begin : beginnings) {
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y < 256; ++y) {
        for (const std::string& end : {endings[x % 4], endings[(x + y) % 4]}) {
          const std::string a = begin + static_cast<char>(x) + end;
          const std::string b = begin + static_cast<char>(y) + endings[(y + 1) % 4];
          const int plain = Sign(CompareWords(Bytes(a), Bytes(b)));
          ASSERT_EQ(Sign(CompareWordsAfterShared(Bytes(a), Bytes(b), SharedBytes(a, b))), plain)
              << "after " << begin.size() << " bytes: " << x << " against " << y;
        }
      }
      const std::string longer = begin + static_cast<char>(x);
      for (const auto& [a, b] : {std::pair{begin, longer}, std::pair{longer, begin},
                                 std::pair{longer, longer}}) {
        ASSERT_EQ(Sign(CompareWordsAfterShared(Bytes(a), Bytes(b), SharedBytes(a, b))),
                  Sign(CompareWords(Bytes(a), Bytes(b))))
            << begin.size() << " bytes and " << x;
      }
    }
  }
}

}  // namespace
}  // namespace lexiform
