// The case rule of checking and of suggestions, on Unicode characters.
//
// Dictionaries hold words with A to Z lowered, as the compiler stores
// them, and nothing else lowered: "école" and "École" are different words
// to a dictionary. A word of a text is therefore looked for as written
// with A to Z lowered, and then with all its capitals lowered ("École" as
// "école"). A suggestion takes the checked word's capitals: all capitals
// for a word in capitals ("TEH" -> "THE"), a capital first letter for a
// word that begins with one ("Teh" -> "The").
#pragma once

#include <string>
#include <string_view>

namespace lexiform {

char32_t LowerAsciiLetter(char32_t c);
// Lowers the capitals of Latin (with its accented letters), Greek and
// Cyrillic; other characters stay as they are.
char32_t LowerLetter(char32_t c);
// The other way; a letter without a capital stays as it is.
char32_t UpperLetter(char32_t c);
bool IsCapitalLetter(char32_t c);

enum class CaseShape {
  Lower,         // no capital, or none that counts
  FirstCapital,  // "Paris", "McDonald"
  AllCapitals,   // "NASA": two or more letters, every one a capital
};

CaseShape ShapeOf(std::u32string_view word);
// `word` (from a dictionary, lower-case) given `shape`.
void ApplyShape(std::u32string& word, CaseShape shape);

}  // namespace lexiform
