// The spelling checker's rule for the case of a word: a word is spelt
// right when the dictionary holds it as written with A to Z lowered (as
// the compiler stores words), or with all its capitals lowered ("École"
// as "école"). Both forms in code page 437, the dictionaries' text.
#pragma once

#include <string>
#include <string_view>

namespace lexiform::library {

struct CaseForms {
  // False when the text is not valid UTF-8.
  bool Valid = true;
  // Each form, and whether code page 437 holds every letter of it.
  std::string AsWritten;
  bool AsWrittenHeld = true;
  std::string AllLowered;
  bool AllLoweredHeld = true;
};

CaseForms FormsOfWord(std::string_view utf8);

}  // namespace lexiform::library
