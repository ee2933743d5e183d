/*
 * Converts words to and from code page 437 and counts the characters of UTF-8 text. The loops over
 * UTF-8 advance by the length DecodeUtf8 returns, and a length of 0 ends them as invalid text.
 */
#include "library/word_text.h"

#include <cstdint>

#include "lexiform.h"
#include "wordlist/code_page.h"

namespace lexiform::library {

int Cp437OfText(std::string_view text, int encoding, Cp437Word& word) {
  if (encoding == LEXIFORM_CP437) {
    // Any byte is a code page 437 character, so nothing is checked and Held is left as it was.
    word.Text = text;
    return 0;
  }
  if (encoding != LEXIFORM_UTF8) return LEXIFORM_EENCODING;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  for (std::size_t at = 0; at < text.size();) {
    char32_t c = 0;
    const int length = DecodeUtf8(bytes + at, text.size() - at, c);
    if (length == 0) return LEXIFORM_EENCODING;
    if (auto byte = UnicodeToCp437(c)) {
      // Appended, not assigned as above: `word` must come in empty.
      word.Text.push_back(static_cast<char>(*byte));
    } else {
      word.Held = false;
    }
    at += static_cast<std::size_t>(length);
  }
  return 0;
}

std::string TextOfLetters(std::u32string_view letters, int encoding) {
  std::string out;
  for (char32_t c : letters) {
    // Any encoding but LEXIFORM_UTF8 is taken as code page 437 here, where Cp437OfText refuses an
    // unknown one.
    if (encoding == LEXIFORM_UTF8) {
      AppendUtf8(out, c);
    } else if (auto byte = UnicodeToCp437(c)) {
      out.push_back(static_cast<char>(*byte));
    }
  }
  return out;
}

int CharactersOfUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  int characters = 0;
  for (std::size_t at = 0; at < text.size(); ++characters) {
    char32_t c = 0;
    const int length = DecodeUtf8(bytes + at, text.size() - at, c);
    // Not 0, which is the count of an empty text.
    if (length == 0) return -1;
    at += static_cast<std::size_t>(length);
  }
  return characters;
}

}  // namespace lexiform::library
