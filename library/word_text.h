// Words between the caller's encoding and code page 437, the dictionaries'
// text.
#pragma once

#include <string>
#include <string_view>

namespace lexiform::library {

struct Cp437Word {
  std::string Text;
  // False when a character has no code page 437 byte (the text then lacks it).
  bool Held = true;
};

// 0, or LEXIFORM_EENCODING for an unknown encoding or UTF-8 text that is not
// valid.
int Cp437OfText(std::string_view text, int encoding, Cp437Word& word);

// Letters in `encoding` (LEXIFORM_UTF8 or LEXIFORM_CP437); a letter code
// page 437 lacks, which no dictionary's word holds, is left out of it.
std::string TextOfLetters(std::u32string_view letters, int encoding);

// How many characters UTF-8 text holds, or -1 when it is not valid UTF-8.
int CharactersOfUtf8(std::string_view text);

}  // namespace lexiform::library
