/*
 * Takes text in one of four encodings to characters and on to code page 437, and guesses the
 * encoding of bytes whose form is in doubt. DecodeSourceCharacter picks the decoder for the form;
 * the character it yields can go to Cp437ByteFor, which looks it up as it is and, failing that, as
 * its small letter. The guessing works on raw bytes instead: LikelySingleByteText sorts them into
 * classes of letters, FirstMultiByteUtf8 decodes them to the end.
 */
#include "wordlist/source_text.h"

#include <array>

#include "wordlist/code_page.h"

namespace lexiform {

namespace {

constexpr std::uint8_t kFirstNonAscii = 0x80;

// Code page 1252 from 0x80 to 0x9F; 0 where it leaves a byte undefined.
// From 0xA0 on it is Latin-1.
constexpr std::uint8_t kCp1252Special = 0x80;
constexpr std::uint8_t kLatin1Tail = 0xA0;
constexpr std::array<char32_t, kLatin1Tail - kCp1252Special> kCp1252Characters = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 0x88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 0x98
};

// Capitals whose small letter lies 0x20 above them: the Latin-1 capitals
// (the multiplication sign aside) and the Greek ones (U+03A2 is no letter).
constexpr char32_t kLatin1CapitalFirst = 0x00C0;
constexpr char32_t kLatin1CapitalLast = 0x00DE;
// Left among the capitals, 0xD7 would become 0xF7, the division sign, which code page 437 has, and
// a sign would pass for a lowered letter.
constexpr char32_t kMultiplicationSign = 0x00D7;
constexpr char32_t kGreekCapitalFirst = 0x0391;
constexpr char32_t kGreekCapitalLast = 0x03A9;
constexpr char32_t kGreekGap = 0x03A2;
constexpr char32_t kCaseDistance = 0x20;
// Its small letter lies below it, at 0xFF, so the fixed distance cannot serve and SmallLetterOf
// handles it by itself.
constexpr char32_t kCapitalYDiaeresis = 0x0178;
constexpr char32_t kSmallYDiaeresis = 0x00FF;

// The bytes LikelySingleByteText reads as letters of each encoding.
bool IsLatin1Letter(std::uint8_t b) { return b >= 0xC0 && b != 0xD7 && b != 0xF7; }
// Covers just the letters of 0x80 to 0x9F; those from 0xC0 on are shared with Latin-1 and are
// tested by IsLatin1Letter.
bool IsCp1252Letter(std::uint8_t b) {
  return b == 0x83 || b == 0x8A || b == 0x8C || b == 0x8E || b == 0x9A || b == 0x9C ||
         b == 0x9E || b == 0x9F;
}
// Code page 437's letters: 0x80 to 0xA5 but for the currency signs ¢ £ ¥
// ₧ ƒ of 0x9B to 0x9F, and ß.
constexpr std::uint8_t kLastCp437Letter = 0xA5;  // Ñ
constexpr std::uint8_t kFirstCp437Currency = 0x9B;
constexpr std::uint8_t kLastCp437Currency = 0x9F;
constexpr std::uint8_t kCp437SharpS = 0xE1;
bool IsCp437Letter(std::uint8_t b) {
  if (b >= kFirstCp437Currency && b <= kLastCp437Currency) return false;
  return (b >= kFirstNonAscii && b <= kLastCp437Letter) || b == kCp437SharpS;
}

// Only `a` is lowered, so `b` must already be in small letters: "UTF-8" matches "utf-8", but not
// the other way round.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

struct FormName {
  SourceText Form;
  const char* Name;
};
// Names must be written in small letters here, as SameLetters lowers only what the user gave. A
// form may have several rows, one for each spelling.
constexpr FormName kNames[] = {
    {SourceText::Utf8, "utf-8"},      {SourceText::Utf8, "utf8"},
    {SourceText::Cp437, "cp437"},     {SourceText::Cp437, "ibm437"},
    {SourceText::Latin1, "latin1"},   {SourceText::Latin1, "latin-1"},
    {SourceText::Latin1, "iso-8859-1"}, {SourceText::Latin1, "iso8859-1"},
    {SourceText::Cp1252, "cp1252"},   {SourceText::Cp1252, "windows-1252"},
};

}  // namespace

std::optional<SourceText> SourceTextNamed(std::string_view name) {
  for (const FormName& entry : kNames) {
    if (SameLetters(name, entry.Name)) return entry.Form;
  }
  return std::nullopt;
}

const char* SourceTextName(SourceText form) {
  switch (form) {
    case SourceText::Utf8: return "utf-8";
    case SourceText::Cp437: return "cp437";
    case SourceText::Latin1: return "latin1";
    case SourceText::Cp1252: return "cp1252";
  }
  return "";
}

const char* SourceTextTitle(SourceText form) {
  switch (form) {
    case SourceText::Utf8: return "UTF-8";
    case SourceText::Cp437: return "code page 437";
    case SourceText::Latin1: return "ISO-8859-1 (Latin-1)";
    case SourceText::Cp1252: return "code page 1252";
  }
  return "";
}

std::optional<char32_t> Cp1252ToUnicode(std::uint8_t byte) {
  // Outside 0x80 to 0x9F the byte is its own character. Byte 0 leaves here too, so a 0 read from
  // the table can only mean an undefined byte.
  if (byte < kCp1252Special || byte >= kLatin1Tail) return byte;
  const char32_t character = kCp1252Characters[byte - kCp1252Special];
  if (character == 0) return std::nullopt;
  return character;
}

int DecodeSourceCharacter(SourceText form, const std::uint8_t* bytes, std::size_t count,
                          char32_t& character) {
  switch (form) {
    case SourceText::Utf8: return DecodeUtf8(bytes, count, character);
    // The single-byte forms read bytes[0] without looking at `count`, which is why at least one
    // byte is required.
    case SourceText::Cp437: character = Cp437ToUnicode(bytes[0]); return 1;
    case SourceText::Latin1: character = bytes[0]; return 1;
    case SourceText::Cp1252: {
      const std::optional<char32_t> decoded = Cp1252ToUnicode(bytes[0]);
      if (!decoded) return 0;
      character = *decoded;
      return 1;
    }
  }
  return 0;
}

char32_t SmallLetterOf(char32_t c) {
  if (c >= kLatin1CapitalFirst && c <= kLatin1CapitalLast && c != kMultiplicationSign) {
    return c + kCaseDistance;
  }
  if (c >= kGreekCapitalFirst && c <= kGreekCapitalLast && c != kGreekGap) {
    return c + kCaseDistance;
  }
  if (c == kCapitalYDiaeresis) return kSmallYDiaeresis;
  return c;
}

std::optional<std::uint8_t> Cp437ByteFor(char32_t character, bool& lowered) {
  // The character itself goes first, so a capital the code page has stays a capital: 0xC9 gives
  // 0x90. 0xC0 is not there, so its small letter 0xE0 gives 0x85. `lowered` is set but never
  // cleared, so a caller must clear it before the call whose answer it wants.
  if (std::optional<std::uint8_t> byte = UnicodeToCp437(character)) return byte;
  const char32_t small = SmallLetterOf(character);
  // Without a different small letter a second search would only fail again.
  if (small == character) return std::nullopt;
  std::optional<std::uint8_t> byte = UnicodeToCp437(small);
  if (byte) lowered = true;
  return byte;
}

// Each flag stays true until a byte of 0x80 or more breaks its rule, and the order of the tests at
// the end settles bytes that fit several encodings. 0x82 alone gives code page 437. 0x8A with 0xE9
// gives code page 1252: 0x8A is no Latin-1 letter and 0xE9 none of code page 437.
std::optional<SourceText> LikelySingleByteText(const std::uint8_t* bytes, std::size_t count) {
  bool any = false;
  bool latin1 = true;
  bool cp1252 = true;
  bool cp1252Only = false;  // a letter code page 1252 has and Latin-1 lacks
  bool cp437 = true;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t b = bytes[i];
    if (b < kFirstNonAscii) continue;
    any = true;
    latin1 = latin1 && IsLatin1Letter(b);
    cp1252Only = cp1252Only || IsCp1252Letter(b);
    cp1252 = cp1252 && (IsLatin1Letter(b) || IsCp1252Letter(b));
    cp437 = cp437 && IsCp437Letter(b);
  }
  if (!any) return std::nullopt;
  // 0xE1 is a letter in both Latin-1 and code page 437; a line with only that high byte counts as
  // Latin-1, as this test comes first.
  if (latin1) return SourceText::Latin1;
  // Letters of 0x80 to 0x9F alone are code page 437's as much as 1252's.
  if (cp437) return SourceText::Cp437;
  if (cp1252 && cp1252Only) return SourceText::Cp1252;
  return std::nullopt;
}

std::optional<std::size_t> FirstMultiByteUtf8(const std::uint8_t* bytes, std::size_t count) {
  std::optional<std::size_t> first;
  for (std::size_t at = 0; at < count;) {
    if (bytes[at] < kFirstNonAscii) {
      ++at;
      continue;
    }
    char32_t character = 0;
    const int length = DecodeUtf8(bytes + at, count - at, character);
    // One invalid sequence anywhere discards a position already found, since the answer holds only
    // for text that is UTF-8 throughout.
    if (length == 0) return std::nullopt;
    if (!first) first = at;
    // The length is at least 1 here, so the loop always advances, and DecodeUtf8 was given only
    // the bytes left, so `at` cannot pass `count`.
    at += static_cast<std::size_t>(length);
  }
  return first;
}

}  // namespace lexiform
