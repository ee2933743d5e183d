// Code page 437, the single-byte text of word lists and dictionaries, and
// UTF-8, the text users type and keep their lists in: the table between
// the two and the decoding and encoding of UTF-8 sequences.
//
// Bytes below 0x80 are ASCII, control bytes included, and stand for
// themselves; the bytes 0x80 to 0xFF are the accented letters, signs,
// box-drawing and Greek characters of the IBM PC code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace lexiform {

// The character a code page 437 byte stands for.
char32_t Cp437ToUnicode(std::uint8_t byte);

// The code page 437 byte of `character`, or nothing when the code page
// lacks it.
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);

// The longest UTF-8 sequence, in bytes.
inline constexpr int MaxUtf8Length = 4;

// Decodes the UTF-8 sequence at the start of `bytes` (`count` of them, at
// least 1) into `character` and returns its length, or 0 when the bytes do
// not begin a valid sequence: a stray continuation byte, a sequence cut
// short, an overlong form, a surrogate or a value past U+10FFFF.
int DecodeUtf8(const std::uint8_t* bytes, std::size_t count, char32_t& character);

// Appends the UTF-8 form of `character` to `out`.
void AppendUtf8(std::string& out, char32_t character);

}  // namespace lexiform
