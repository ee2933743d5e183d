// The words of a text checked one piece of a line at a time, as every
// mode of lexiform-spell needs them: where each word is, in bytes and in
// characters, and what the speller says of it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "programs/support/user_text.h"
#include "speller/speller.h"
#include "speller/text_words.h"

namespace lexiform {

struct CheckedWord {
  std::string_view Text;   // the word's bytes in the text
  std::u32string Letters;  // its characters
  std::size_t Column = 0;  // characters of the piece before it
  Verdict What = Verdict::Correct;
};

class TextChecker {
 public:
  TextChecker(Speller& speller, TextEncoding encoding, bool checkAll, std::size_t alwaysAccepted)
      : speller_(speller),
        encoding_(encoding == TextEncoding::Utf8 ? TextEncodingOfWords::Utf8 : TextEncodingOfWords::Cp437),
        alwaysAccepted_(alwaysAccepted) {
    options_.CheckAll = checkAll;
  }

  // Checks the words of `piece`; `visit(const CheckedWord&)` is called for
  // each, in order. Returns the piece's length in characters.
  template <typename Visit>
  std::size_t Check(std::string_view piece, Visit visit) {
    FindTextWords(piece, encoding_, options_, words_, characters_);
    CheckedWord checked;
    for (const TextWord& word : words_) {
      checked.Text = piece.substr(word.Offset, word.Length);
      checked.Column = word.Column;
      checked.Letters.clear();
      for (std::size_t i = 0; i < word.Characters; ++i) checked.Letters.push_back(characters_[word.Column + i].Code);
      checked.What = word.Characters <= alwaysAccepted_ ? Verdict::Correct : speller_.Check(checked.Letters);
      visit(static_cast<const CheckedWord&>(checked));
    }
    return characters_.size();
  }

  // Suggestions for `word`, in the text's encoding.
  std::vector<std::string> Suggestions(const CheckedWord& word, std::size_t most);
  // A character in the text's encoding.
  std::string Shown(std::u32string_view text) const;

 private:
  Speller& speller_;
  TextEncodingOfWords encoding_;
  std::size_t alwaysAccepted_;
  TextWordOptions options_;
  std::vector<TextWord> words_;
  std::vector<TextCharacter> characters_;
};

// The first character of `word` that code page 437 lacks.
char32_t FirstOutsideCodePage(std::u32string_view word);

}  // namespace lexiform
