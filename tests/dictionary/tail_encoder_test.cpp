// CodeTail finds every letter group, pair and accented byte of a tail at
// once; CodeTailByteByByte reads the rules one byte after another. The two
// must give the same code for every tail, wherever the tail lies in its
// word and whatever bytes follow it there.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "buffile/word_string.h"
#include "dictionary/writer/tail_encoder.h"

namespace lexiform {
namespace {

using Code = std::vector<std::uint8_t>;

// Bytes the rules treat apart: the letters of every group, a letter in no
// group, an accented byte, the highest storable byte and the lowest one
// that is not, a digit and a byte equal to a token.
const std::string kAlphabet = "edingtoablyrvsq\x81\xA8\xA9" "3\x22";

constexpr std::uint8_t kUnwritten = 0xEE;
// Bytes of `out` checked past the room the coder may use.
constexpr int kGuard = 16;

// Codes `tail` placed at `offset` in a word whose remaining bytes are
// `after`, by either coder. The code is empty for -1.
Code CodeOf(const std::string& tail, int offset, std::uint8_t after, bool byteByByte) {
  WordString word;
  std::memset(word.Bytes, after, sizeof word.Bytes);
  std::memcpy(word.Text() + offset, tail.data(), tail.size());
  std::uint8_t out[TailCodeRoom + kGuard];
  std::memset(out, kUnwritten, sizeof out);
  const std::uint8_t* at = word.Text() + offset;
  const int length = static_cast<int>(tail.size());
  const int n = byteByByte ? CodeTailByteByByte(at, length, out) : CodeTail(at, length, out);
  for (int k = TailCodeRoom; k < TailCodeRoom + kGuard; ++k) EXPECT_EQ(out[k], kUnwritten);
  if (n < 0) return {};
  EXPECT_GE(n, 1);
  EXPECT_LE(n, length > 0 ? length : 1);
  return Code(out, out + n);
}

void ExpectSameCode(const std::string& tail, int offset, std::uint8_t after) {
  SCOPED_TRACE(::testing::Message() << "tail of " << tail.size() << " bytes at " << offset
                                    << ", then 0x" << std::hex << int{after});
  EXPECT_EQ(CodeOf(tail, offset, after, false), CodeOf(tail, offset, after, true)) << tail;
}

TEST(CodeTail, KnownCodes) {
  struct Case {
    const char* tail;
    Code code;
  };
  const Case cases[] = {
      {"", {0x80}},
      {"s", {0xF3}},
      {"ing", {0xA3}},
      {"eed", {0x65, 0xA2}},           // a group wins over the pair before it
      {"lll", {0x0C, 0xEC}},           // the third letter of a run stands alone
      {"ivedd", {0x29, 0x84}},         // "ive" takes the e that "ed" would
      {"na\x8Bve", {0x6E, 0x61, 0x3B, 0x76, 0xE5}},
      {"ab\xA9", {}},
      {"abcdefghijklmnopq", {0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69,
                             0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70, 0xF1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodeOf(c.tail, 0, 'e', false), c.code) << c.tail;
  }
}

TEST(CodeTail, EveryShortTailOfTheAlphabet) {
  std::vector<std::string> tails{""};
  for (std::size_t from = 0; tails.back().size() < 4;) {
    const std::size_t to = tails.size();
    for (std::size_t t = from; t < to; ++t) {
      for (char c : kAlphabet) tails.push_back(tails[t] + c);
    }
    from = to;
  }
  for (const std::string& tail : tails) {
    // Letters after the tail that would complete a group or a pair.
    for (std::uint8_t after : {std::uint8_t{'d'}, std::uint8_t{'e'}, std::uint8_t{0}}) {
      ExpectSameCode(tail, 1, after);
    }
  }
}

// Tails of up to two bytes are looked up: every one of them, against the
// rules read byte by byte.
TEST(CodeTail, EveryTailOfUpToTwoBytes) {
  ExpectSameCode("", 0, 'd');
  for (int first = 0; first < 256; ++first) {
    ExpectSameCode(std::string(1, static_cast<char>(first)), 3, 'd');
    for (int second = 0; second < 256; ++second) {
      const std::string tail{static_cast<char>(first), static_cast<char>(second)};
      if (CodeOf(tail, 0, 0, false) != CodeOf(tail, 0, 0, true)) {
        ADD_FAILURE() << "tail 0x" << std::hex << first << " 0x" << second;
      }
    }
  }
}

// Tails of three letters a to z are looked up too: every one of them, with
// letters after it that would complete a group or a pair.
TEST(CodeTail, EveryTailOfThreeLetters) {
  for (char a = 'a'; a <= 'z'; ++a) {
    for (char b = 'a'; b <= 'z'; ++b) {
      for (char c = 'a'; c <= 'z'; ++c) {
        const std::string tail{a, b, c};
        for (std::uint8_t after : {std::uint8_t{'d'}, std::uint8_t{'e'}}) {
          if (CodeOf(tail, 2, after, false) != CodeOf(tail, 2, after, true)) {
            ADD_FAILURE() << "tail " << tail << " then " << after;
          }
        }
      }
    }
  }
  // A byte just outside the letters in any of the three places takes the
  // other path, with the same result.
  for (const char* tail : {"`ab", "a{b", "ab`", "ab{", "a'b", "ab\x81", "Abc", "abZ"}) {
    ExpectSameCode(tail, 0, 'e');
  }
}

// Tails of four letters a to z are put together from the tables: every
// one of them, with a letter after it that would complete a group.
TEST(CodeTail, EveryTailOfFourLetters) {
  std::string tail(4, 'a');
  for (int k = 0; k < IndexLetters * IndexLetters * IndexLetters * IndexLetters; ++k) {
    for (int place = 0, rest = k; place < 4; ++place, rest /= IndexLetters) {
      tail[3 - place] = static_cast<char>('a' + rest % IndexLetters);
    }
    if (CodeOf(tail, 1, 'e', false) != CodeOf(tail, 1, 'e', true)) {
      ADD_FAILURE() << "tail " << tail;
      return;
    }
  }
  for (const char* other : {"`abc", "abc{", "ab'c", "abc\x81", "Abcd"}) ExpectSameCode(other, 0, 'e');
}

TEST(CodeTail, RandomTailsOfEveryLengthAtEveryOffset) {
  std::mt19937 random(20261220);
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  for (int round = 0; round < 20000; ++round) {
    const int length = round % (MaxWordLength + 1);
    const int offset = (round / 7) % (MaxWordLength - length + 1);
    std::string tail;
    for (int k = 0; k < length; ++k) tail += kAlphabet[pick(random)];
    ExpectSameCode(tail, offset, static_cast<std::uint8_t>(kAlphabet[pick(random)]));
  }
}

}  // namespace
}  // namespace lexiform
