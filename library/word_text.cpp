#include "library/word_text.h"

#include <cstdint>

#include "lexiform.h"
#include "wordlist/code_page.h"

namespace lexiform::library {

int Cp437OfText(std::string_view text, int encoding, Cp437Word& word) {
  if (encoding == LEXIFORM_CP437) {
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
      word.Text.push_back(static_cast<char>(*byte));
    } else {
      word.Held = false;
    }
    at += static_cast<std::size_t>(length);
  }
  return 0;
}

std::string TextOfCp437(std::string_view cp437, int encoding) {
  if (encoding == LEXIFORM_CP437) return std::string(cp437);
  std::string out;
  for (char c : cp437) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

}  // namespace lexiform::library
