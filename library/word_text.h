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

// Code page 437 text in `encoding` (LEXIFORM_UTF8 or LEXIFORM_CP437).
std::string TextOfCp437(std::string_view cp437, int encoding);

}  // namespace lexiform::library
