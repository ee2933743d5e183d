// LowerCaseAscii works on sixteen bytes at a time; these cases put every
// byte value at every position of words of every length, so each lane of
// each vector and each partial last one is held against the plain twin.
#include <gtest/gtest.h>

#include "wordlist/lower_case.h"

namespace lexiform {
namespace {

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
        WordString plain = word;
        LowerCaseAscii(word);
        LowerCaseAsciiByteByByte(plain);
        ASSERT_EQ(std::memcmp(word.Bytes, plain.Bytes, sizeof word.Bytes), 0)
            << "length " << length << ", byte " << value << " at " << at;
      }
    }
  }
}

TEST(LowerCaseAscii, OnlyAToZChange) {
  struct {
    std::string in, out;
  } cases[] = {{"", ""},
               {"Zebra", "zebra"},
               {"@[`{AZaz09", "@[`{azaz09"},
               {"\x8E\x90\x99X", "\x8E\x90\x99x"}};
  for (const auto& c : cases) {
    for (bool plain : {false, true}) {
      WordString word;
      word.Assign(c.in);
      plain ? LowerCaseAsciiByteByByte(word) : LowerCaseAscii(word);
      EXPECT_EQ(word.View(), c.out) << (plain ? "byte by byte" : "vectors");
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
