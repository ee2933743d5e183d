/*
 * Decodes a word's UTF-8 one character at a time and builds both forms in the same pass. Each
 * character goes through LowerAscii for one form and LowerAll for the other, and Put then adds its
 * code page 437 byte or clears that form's flag.
 */
#include "library/case_rule.h"

#include <cstdint>
#include <optional>

#include "wordlist/code_page.h"

namespace lexiform::library {

namespace {

// The capitals of code page 437's letters and the distance to their small
// letters: Latin-1's (U+00C0 to U+00DE, less the multiplication sign) and
// Greek's.
constexpr char32_t kLatinCapitalFirst = 0xC0;
constexpr char32_t kLatinCapitalLast = 0xDE;
constexpr char32_t kTimesSign = 0xD7;
constexpr char32_t kGreekCapitalFirst = 0x391;
constexpr char32_t kGreekCapitalLast = 0x3A9;
// One distance serves all three ranges: 0x41 to 0x61, 0xC9 to 0xE9, 0x391 to 0x3B1.
constexpr char32_t kCapitalToSmall = 0x20;

char32_t LowerAscii(char32_t c) { return c >= 'A' && c <= 'Z' ? c + kCapitalToSmall : c; }

char32_t LowerAll(char32_t c) {
  if ((c >= kLatinCapitalFirst && c <= kLatinCapitalLast && c != kTimesSign) ||
      (c >= kGreekCapitalFirst && c <= kGreekCapitalLast)) {
    return c + kCapitalToSmall;
  }
  return LowerAscii(c);
}

void Put(std::string& form, bool& held, char32_t c) {
  if (std::optional<std::uint8_t> byte = UnicodeToCp437(c)) {
    form.push_back(static_cast<char>(*byte));
  } else {
    // The character is left out, so a form whose flag is false lacks a letter of the word.
    held = false;
  }
}

}  // namespace

CaseForms FormsOfWord(std::string_view utf8) {
  CaseForms forms;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t c = 0;
    const int length = DecodeUtf8(bytes + at, utf8.size() - at, c);
    if (length == 0) {
      // What was decoded before the bad byte stays in the forms, so Valid has to be tested first.
      forms.Valid = false;
      return forms;
    }
    Put(forms.AsWritten, forms.AsWrittenHeld, LowerAscii(c));
    Put(forms.AllLowered, forms.AllLoweredHeld, LowerAll(c));
    at += static_cast<std::size_t>(length);
  }
  return forms;
}

}  // namespace lexiform::library
