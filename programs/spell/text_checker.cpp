/*
 * Converts words back to the text's encoding for output, and finds the letter that keeps a word
 * out of code page 437.
 */
#include "programs/spell/text_checker.h"

#include "speller/letter_case.h"
#include "wordlist/code_page.h"

namespace lexiform {

std::string TextChecker::Shown(std::u32string_view text) const {
  if (encoding_ == TextEncodingOfWords::Utf8) return EncodeUtf8Word(text);
  std::string out;
  for (char32_t c : text) {
    const auto byte = UnicodeToCp437(c);
    out.push_back(byte ? static_cast<char>(*byte) : '?');
  }
  return out;
}

std::vector<std::string> TextChecker::Suggestions(const CheckedWord& word, std::size_t most) {
  std::vector<std::string> out;
  for (const std::u32string& s : speller_.Suggest(word.Letters, most)) out.push_back(Shown(s));
  return out;
}

char32_t FirstOutsideCodePage(std::u32string_view word) {
  for (char32_t c : word) {
    // The lower-case form counts too: À is missing from the code page but à is there, so À passes.
    if (c != U'\u2019' && !UnicodeToCp437(c) && !UnicodeToCp437(LowerLetter(c))) return c;
  }
  return 0;
}

}  // namespace lexiform
