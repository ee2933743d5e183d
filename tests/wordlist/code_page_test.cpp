/*
 * Checks the code page 437 table and the UTF-8 routines against iconv and against each other. Each
 * byte tested goes through Cp437ToUnicode and AppendUtf8 for comparison with iconv's output, then
 * back through UnicodeToCp437. DecodeUtf8 is held to AppendUtf8's output and to malformed
 * sequences.
 */
#include "wordlist/code_page.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace lexiform {
namespace {

// The C library's own converter is the reference for the table.
std::string IconvUtf8Of(std::uint8_t byte) {
  iconv_t cd = iconv_open("UTF-8", "CP437");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "";
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* inPtr = in;
  char* outPtr = out;
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof out;
  std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1)) return "";
  // iconv lowers outLeft by what it writes: a two-byte character leaves 6 of 8, so 2 bytes are
  // kept.
  return std::string(out, sizeof out - outLeft);
}

TEST(CodePageTest, EveryByteMatchesTheCLibraryAndComesBack) {
  // Without the converter each reference would be "", so one probe skips the test.
  if (IconvUtf8Of('A').empty()) GTEST_SKIP() << "the C library has no CP437 converter";
  for (int byte = 0x20; byte < 0x100; ++byte) {
    if (byte == 0x7F) continue;
    std::string utf8;
    AppendUtf8(utf8, Cp437ToUnicode(static_cast<std::uint8_t>(byte)));
    EXPECT_EQ(utf8, IconvUtf8Of(static_cast<std::uint8_t>(byte))) << "byte " << byte;
    // Fails if two of these bytes share a character, since only one could come back.
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(byte))), byte);
  }
}

TEST(CodePageTest, CharactersTheCodePageLacksHaveNoByte) {
  for (char32_t c : {U'\u00F8', U'\u0153', U'\u20AC', U'\u00C0', U'\U0001F600'}) {
    EXPECT_FALSE(UnicodeToCp437(c).has_value()) << static_cast<unsigned>(c);
  }
}

TEST(CodePageTest, Utf8RoundTripsAtEveryLengthBoundary) {
  // Last and first code points of neighbouring lengths: U+007F takes one byte, U+0080 two.
  for (char32_t c : {U'\u0000', U'\u007F', U'\u0080', U'\u07FF', U'\u0800', U'\uFFFF',
                     U'\U00010000', U'\U0010FFFF'}) {
    std::string bytes;
    AppendUtf8(bytes, c);
    // No character has this value; starting from 0 would hide an unset result for U+0000.
    char32_t back = 0xFFFFFFFF;
    EXPECT_EQ(DecodeUtf8(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), back),
              static_cast<int>(bytes.size()));
    EXPECT_EQ(back, c);
  }
}

TEST(CodePageTest, InvalidUtf8IsRefused) {
  const std::string cases[] = {
      "\x80",              // stray continuation byte
      "\xC3",              // cut short
      "\xC3\x28",          // bad continuation
      "\xC0\xAF",          // overlong
      "\xE0\x80\xAF",      // overlong, three bytes
      "\xED\xA0\x80",      // surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xFF",              // no such lead byte
  };
  for (const std::string& bytes : cases) {
    char32_t c = 0;
    EXPECT_EQ(DecodeUtf8(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), c), 0)
        << ::testing::PrintToString(bytes);
  }
}

}  // namespace
}  // namespace lexiform
