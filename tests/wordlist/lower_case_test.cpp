// LowerCaseAscii works on sixteen bytes at a time; these cases put every
// byte value at every position of words of every length, so each lane of
// each vector and each partial last one is checked against the plain rule.
#include <gtest/gtest.h>

#include "wordlist/lower_case.h"

namespace lexiform {
namespace {

std::uint8_t Lowered(std::uint8_t byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<std::uint8_t>(byte + 0x20) : byte;
}

TEST(LowerCaseAscii, EveryByteAtEveryPositionOfEveryLength) {
  for (int length = 0; length <= WordStringCapacity; ++length) {
    for (int at = 0; at < length; ++at) {
      for (int value = 0; value < 256; ++value) {
        WordString word;
        // Around the byte under test: capitals, which must be lowered
        // inside the word and kept past its end.
        for (int i = 0; i < WordStringCapacity; ++i) word[i] = 'A' + i % 26;
        word[at] = static_cast<std::uint8_t>(value);
        word.Bytes[0] = static_cast<std::uint8_t>(length);
        WordString before = word;
        LowerCaseAscii(word);
        ASSERT_EQ(word.Length(), length);
        for (int i = 0; i < WordStringCapacity; ++i) {
          std::uint8_t expected = i < length ? Lowered(before[i]) : before[i];
          ASSERT_EQ(word[i], expected)
              << "length " << length << ", byte " << value << " at " << at
              << ", position " << i;
        }
      }
    }
  }
}

TEST(LowerCaseAscii, EmptyWordChangesNothing) {
  WordString word;
  word.Assign("ABC");
  word.Bytes[0] = 0;
  LowerCaseAscii(word);
  EXPECT_EQ(word.Length(), 0);
  EXPECT_EQ(word[0], 'A');
}

}  // namespace
}  // namespace lexiform
