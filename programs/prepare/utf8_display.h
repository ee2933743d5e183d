// Words as prepare's report shows them: as their letters, in UTF-8, with
// only control bytes written as \xNN so that a word cannot move the
// terminal's cursor or hide itself. (Lint's report, escaped_bytes.h, shows
// the bytes themselves instead.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "wordlist/source_text.h"

namespace lexiform::prepare {

// `count` bytes of valid UTF-8.
std::string ShowUtf8(const std::uint8_t* bytes, std::size_t count);
// `count` bytes of code page 437 text.
std::string ShowCp437(const std::uint8_t* bytes, std::size_t count);
// `count` bytes of text in `form`; a byte that is no character of it is
// written as \xNN.
std::string ShowSource(SourceText form, const std::uint8_t* bytes, std::size_t count);
// "U+00F8 (ø)".
std::string ShowCharacter(char32_t character);
// "ø U+00F8", or "U+0085" for a control character.
std::string ShowCharacterFirst(char32_t character);
// "0xE1 (ß)" for a code page 437 byte.
std::string ShowCp437Byte(std::uint8_t byte);

}  // namespace lexiform::prepare
