/*
 * Finds the user's encoding and converts words between it and code page 437. The caller passes the
 * encoding from EncodingOfLocale or EncodingNamed to WordFromUser for input and to TextForUser for
 * output. With Cp437 both copy the bytes unchanged; with Utf8 they go through Unicode one
 * character at a time.
 */
#include "cli/user_text.h"

#include <langinfo.h>

#include <clocale>
#include <cstdint>
#include <cstring>

#include "wordlist/code_page.h"

namespace lexiform {

namespace {

// Folds ASCII capitals in `a` alone, so `b` must be in lower case: "UTF-8" matches "utf-8", but
// not the other way round.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

}  // namespace

TextEncoding EncodingOfLocale() {
  // Must come before nl_langinfo, which describes the locale in force; a program starts in the "C"
  // locale.
  if (std::setlocale(LC_CTYPE, "") == nullptr) return TextEncoding::Cp437;
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && SameLetters(codeset, "utf-8") ? TextEncoding::Utf8
                                                             : TextEncoding::Cp437;
}

bool LocaleIsPlain() {
  // A null locale argument asks for the current name and changes nothing.
  const char* name = std::setlocale(LC_CTYPE, nullptr);
  return name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

std::optional<TextEncoding> EncodingNamed(std::string_view name) {
  if (SameLetters(name, "utf-8") || SameLetters(name, "utf8")) return TextEncoding::Utf8;
  if (SameLetters(name, "cp437") || SameLetters(name, "ibm437")) return TextEncoding::Cp437;
  return std::nullopt;
}

UserWord WordFromUser(std::string_view text, TextEncoding encoding) {
  UserWord word;
  if (encoding == TextEncoding::Cp437) {
    word.Cp437 = text;
    return word;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::size_t at = 0;
  while (at < text.size()) {
    char32_t character = 0;
    int length = DecodeUtf8(bytes + at, text.size() - at, character);
    // Discards what was converted so far, so a word is never half converted. Going on with length
    // 0 would repeat this position forever.
    if (length == 0) return UserWord{std::string(text), true};
    if (auto byte = UnicodeToCp437(character)) {
      word.Cp437.push_back(static_cast<char>(*byte));
    } else {
      // The character is left out of Cp437, so check Representable before using the word.
      word.Representable = false;
    }
    at += static_cast<std::size_t>(length);
  }
  return word;
}

std::string TextForUser(std::string_view cp437, TextEncoding encoding) {
  if (encoding == TextEncoding::Cp437) return std::string(cp437);
  std::string out;
  for (char c : cp437) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

}  // namespace lexiform
