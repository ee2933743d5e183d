// The encodings lists come in: code page 1252 and Latin-1 held against the
// C library's converters byte by byte, the small letters against the C
// library's towlower, the capitals taken to code page 437, and the guesses
// at a line's encoding.
#include "wordlist/source_text.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <clocale>
#include <cwctype>
#include <optional>
#include <string>

#include "wordlist/code_page.h"

namespace lexiform {
namespace {

// The UTF-8 the C library makes of one byte of `from`, or nothing when it
// refuses the byte; "?" when it has no such converter.
std::optional<std::string> IconvUtf8Of(const char* from, std::uint8_t byte) {
  iconv_t cd = iconv_open("UTF-8", from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return "?";
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* inPtr = in;
  char* outPtr = out;
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof out;
  std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1)) return std::nullopt;
  return std::string(out, sizeof out - outLeft);
}

std::optional<std::string> DecodedUtf8(SourceText form, std::uint8_t byte) {
  char32_t character = 0;
  if (DecodeSourceCharacter(form, &byte, 1, character) != 1) return std::nullopt;
  std::string out;
  AppendUtf8(out, character);
  return out;
}

TEST(SourceText, SingleByteFormsMatchTheCLibrary) {
  struct Form {
    SourceText Text;
    const char* Iconv;
  };
  for (const Form& form : {Form{SourceText::Latin1, "ISO-8859-1"}, Form{SourceText::Cp1252, "CP1252"},
                           Form{SourceText::Cp437, "CP437"}}) {
    SCOPED_TRACE(form.Iconv);
    if (IconvUtf8Of(form.Iconv, 'A') == "?") GTEST_SKIP() << "the C library lacks " << form.Iconv;
    for (int byte = 0x20; byte < 0x100; ++byte) {
      if (byte == 0x7F) continue;
      EXPECT_EQ(DecodedUtf8(form.Text, static_cast<std::uint8_t>(byte)),
                IconvUtf8Of(form.Iconv, static_cast<std::uint8_t>(byte)))
          << "byte " << byte;
    }
  }
  // The five bytes code page 1252 leaves undefined are no characters.
  for (std::uint8_t byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
    EXPECT_FALSE(Cp1252ToUnicode(byte).has_value()) << int{byte};
  }
}

// Every capital SmallLetterOf lowers is one the C library lowers to the
// same letter, and Cp437ByteFor lowers exactly the capitals code page 437
// lacks whose small letter it has.
TEST(SourceText, CapitalsTheCodePageLacksAreLoweredWhereItHasTheSmallLetter) {
  const bool locale = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
  int lowered = 0;
  for (char32_t c = 0x80; c < 0x500; ++c) {
    const char32_t small = SmallLetterOf(c);
    if (small != c && locale) {
      EXPECT_EQ(static_cast<char32_t>(std::towlower(static_cast<wint_t>(c))), small)
          << static_cast<unsigned>(c);
    }
    bool wasLowered = false;
    const std::optional<std::uint8_t> byte = Cp437ByteFor(c, wasLowered);
    if (UnicodeToCp437(c)) {
      EXPECT_EQ(byte, UnicodeToCp437(c));
      EXPECT_FALSE(wasLowered);
    } else if (small != c && UnicodeToCp437(small)) {
      EXPECT_EQ(byte, UnicodeToCp437(small)) << static_cast<unsigned>(c);
      EXPECT_TRUE(wasLowered);
      ++lowered;
    } else {
      EXPECT_FALSE(byte.has_value()) << static_cast<unsigned>(c);
    }
  }
  std::setlocale(LC_CTYPE, "C");
  bool wasLowered = false;
  EXPECT_EQ(Cp437ByteFor(U'\u00C0', wasLowered), std::optional<std::uint8_t>(0x85));  // À → à
  EXPECT_EQ(Cp437ByteFor(U'\u00C1', wasLowered), std::optional<std::uint8_t>(0xA0));  // Á → á
  EXPECT_EQ(Cp437ByteFor(U'\u0178', wasLowered), std::optional<std::uint8_t>(0x98));  // Ÿ → ÿ
  EXPECT_EQ(Cp437ByteFor(U'\u00C9', wasLowered), std::optional<std::uint8_t>(0x90));  // É kept
  EXPECT_EQ(Cp437ByteFor(U'\u00D8', wasLowered), std::nullopt);                       // Ø, ø lacking
  EXPECT_EQ(SmallLetterOf(U'\u00D7'), U'\u00D7') << "the multiplication sign";
  EXPECT_GE(lowered, 15);
}

TEST(SourceText, NamesInAnyCase) {
  struct Named {
    const char* Name;
    std::optional<SourceText> Form;
  };
  const Named cases[] = {
      {"utf-8", SourceText::Utf8},       {"UTF8", SourceText::Utf8},
      {"cp437", SourceText::Cp437},      {"IBM437", SourceText::Cp437},
      {"latin1", SourceText::Latin1},    {"ISO-8859-1", SourceText::Latin1},
      {"Latin-1", SourceText::Latin1},   {"iso8859-1", SourceText::Latin1},
      {"cp1252", SourceText::Cp1252},    {"Windows-1252", SourceText::Cp1252},
      {"latin2", std::nullopt},          {"", std::nullopt},
      {"utf-88", std::nullopt},
  };
  for (const Named& c : cases) EXPECT_EQ(SourceTextNamed(c.Name), c.Form) << c.Name;
  for (SourceText form : {SourceText::Utf8, SourceText::Cp437, SourceText::Latin1, SourceText::Cp1252}) {
    EXPECT_EQ(SourceTextNamed(SourceTextName(form)), form);
  }
}

TEST(SourceText, ALineNotValidUtf8IsTakenForTheEncodingItLooksLike) {
  struct Guess {
    const char* Line;
    std::optional<SourceText> Form;
  };
  const Guess cases[] = {
      {"k\xF6rsb\xE4r", SourceText::Latin1},          // körsbär
      {"\xC5sa", SourceText::Latin1},                 // Åsa
      {"\x9Cuvre", SourceText::Cp1252},               // œuvre
      {"\x8A" "ibenik\xE9", SourceText::Cp1252},      // Šibeniké
      {"k\x94rsb\x84r", SourceText::Cp437},           // körsbär
      {"\x8A" "a", SourceText::Cp437},                // è or Š: code page 437's
      {"stra\xE1" "e", SourceText::Latin1},           // á in Latin-1, ß in 437
      {"\xA9\xB0", std::nullopt},                     // signs
      {"caf\xC3\xA9\xE9", std::nullopt},              // UTF-8 and a stray byte
      {"plain", std::nullopt},
  };
  for (const Guess& c : cases) {
    const std::string line = c.Line;
    EXPECT_EQ(LikelySingleByteText(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()),
              c.Form)
        << line;
  }
}

TEST(SourceText, TextThatIsUtf8ThroughoutIsFound) {
  struct Text {
    std::string Bytes;
    std::optional<std::size_t> First;
  };
  const Text cases[] = {
      {"ant\ncaf\xC3\xA9\n", 7},
      {"\xEF\xBB\xBF" "ant\n", 0},          // a byte-order mark
      {"ant\n\xF0\x9F\x98\x80\n", 4},
      {"ant\nbee\n", std::nullopt},          // ASCII
      {"caf\x82\n", std::nullopt},           // code page 437
      {"caf\xC3\xA9\n\x82", std::nullopt},   // UTF-8, then a byte that is not
      {"caf\xC3", std::nullopt},             // cut short
      {"", std::nullopt},
  };
  for (const Text& c : cases) {
    EXPECT_EQ(FirstMultiByteUtf8(reinterpret_cast<const std::uint8_t*>(c.Bytes.data()),
                                 c.Bytes.size()),
              c.First)
        << c.Bytes;
  }
}

}  // namespace
}  // namespace lexiform
