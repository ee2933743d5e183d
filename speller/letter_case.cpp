/*
 * Converts and classifies letters by arithmetic on code points, with no locale or table.
 * LowerLetter relies on IsCapitalLetter to pick the characters it may shift; ShapeOf sums up a
 * word's capitals, and ApplyShape puts that shape on another word. Each character becomes exactly
 * one character, so a word keeps its length.
 */
#include "speller/letter_case.h"

namespace lexiform {

namespace {

constexpr char32_t kCaseDistance = 0x20;  // ASCII, Latin-1, Greek, most Cyrillic
constexpr char32_t kCyrillicExtraDistance = 0x50;  // Ѐ..Џ and ѐ..џ
constexpr char32_t kMultiplication = 0x00D7;
constexpr char32_t kDivision = 0x00F7;

bool InRange(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

}  // namespace

char32_t LowerAsciiLetter(char32_t c) { return InRange(c, U'A', U'Z') ? c + kCaseDistance : c; }

// From U+0100 on, capitals and small letters alternate but the parity flips: capitals are even up
// to U+0136 and from U+014A to U+0176, odd from U+0139 to U+0147 and from U+0179 to U+017D.
bool IsCapitalLetter(char32_t c) {
  return InRange(c, U'A', U'Z') || (InRange(c, 0x00C0, 0x00DE) && c != kMultiplication) ||
         (InRange(c, 0x0100, 0x017F) && c % 2 == 0 && !InRange(c, 0x0138, 0x0148) && c < 0x0178) ||
         (InRange(c, 0x0139, 0x0148) && c % 2 == 1) || (InRange(c, 0x0179, 0x017E) && c % 2 == 1) ||
         c == 0x0178 || (InRange(c, 0x0391, 0x03A9) && c != 0x03A2) || InRange(c, 0x0400, 0x042F);
}

char32_t LowerLetter(char32_t c) {
  if (!IsCapitalLetter(c)) return c;
  // Must come before the next rule, which would give U+0179, another capital.
  if (c == 0x0178) return 0x00FF;
  if (InRange(c, 0x0100, 0x017F)) return c + 1;
  if (InRange(c, 0x0400, 0x040F)) return c + kCyrillicExtraDistance;
  return c + kCaseDistance;
}

char32_t UpperLetter(char32_t c) {
  if (c == 0x00FF) return 0x0178;
  if (c == 0x00DF) return c;  // ß has no single capital
  if (InRange(c, 0x0101, 0x017F) && IsCapitalLetter(c - 1)) return c - 1;
  if (InRange(c, 0x0450, 0x045F)) return c - kCyrillicExtraDistance;
  if (InRange(c, U'a', U'z') || (InRange(c, 0x00E0, 0x00FE) && c != kDivision) ||
      (InRange(c, 0x03B1, 0x03C9) && c != 0x03C2) || InRange(c, 0x0430, 0x044F)) {
    return c - kCaseDistance;
  }
  return c;
}

CaseShape ShapeOf(std::u32string_view word) {
  int letters = 0;
  int capitals = 0;
  bool firstCapital = false;
  for (char32_t c : word) {
    const bool capital = IsCapitalLetter(c);
    // Digits, apostrophes and ß have no capital and are passed over: "MP3" counts two letters,
    // both capitals, and is AllCapitals.
    const bool letter = capital || UpperLetter(c) != c;
    if (!letter) continue;
    if (letters == 0) firstCapital = capital;
    ++letters;
    capitals += capital ? 1 : 0;
  }
  // A lone "A" is FirstCapital, so its suggestions are not put wholly in capitals.
  if (letters >= 2 && capitals == letters) return CaseShape::AllCapitals;
  return firstCapital ? CaseShape::FirstCapital : CaseShape::Lower;
}

void ApplyShape(std::u32string& word, CaseShape shape) {
  if (shape == CaseShape::AllCapitals) {
    for (char32_t& c : word) c = UpperLetter(c);
  } else if (shape == CaseShape::FirstCapital && !word.empty()) {
    word[0] = UpperLetter(word[0]);
  }
}

}  // namespace lexiform
