// The encodings word lists come in, and taking their characters to code
// page 437: UTF-8, code page 437 itself, ISO-8859-1 (Latin-1) and the
// Windows code page 1252. A reader decodes one character at a time with
// DecodeSourceCharacter and takes it to its byte with Cp437ByteFor, which
// also lowers a capital the code page lacks where it has the small letter.
//
// Also here: telling which single-byte encoding a line that is not valid
// UTF-8 looks like, and whether text given as code page 437 is in fact
// UTF-8, so that a program can say which encoding to ask for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lexiform {

enum class SourceText { Utf8, Cp437, Latin1, Cp1252 };

// The encoding a user names: "utf-8" ("utf8"), "cp437" ("ibm437"),
// "latin1" ("latin-1", "iso-8859-1", "iso8859-1"), "cp1252"
// ("windows-1252"), in any case.
std::optional<SourceText> SourceTextNamed(std::string_view name);

// The name SourceTextNamed takes for `form`, as a user writes it.
const char* SourceTextName(SourceText form);
// What the encoding is called in a message: "UTF-8", "ISO-8859-1 (Latin-1)".
const char* SourceTextTitle(SourceText form);

// Decodes the character at the start of `bytes` (`count` of them, at least
// 1) into `character` and returns its length in bytes, or 0 when the bytes
// are not a character of `form`: invalid UTF-8 (see DecodeUtf8), or one of
// the five bytes code page 1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D). Every byte is a character of code page 437 and of Latin-1.
int DecodeSourceCharacter(SourceText form, const std::uint8_t* bytes, std::size_t count,
                          char32_t& character);

// The character a code page 1252 byte stands for, or nothing for the five
// bytes it leaves undefined.
std::optional<char32_t> Cp1252ToUnicode(std::uint8_t byte);

// The small letter of a capital (À, Ÿ, the Greek capitals), or the
// character itself when it is no such capital.
char32_t SmallLetterOf(char32_t character);

// The code page 437 byte of `character`; for a capital the code page lacks
// (À, Á, Ÿ), the byte of its small letter when the code page has that,
// with `lowered` set. Nothing when neither is there.
std::optional<std::uint8_t> Cp437ByteFor(char32_t character, bool& lowered);

// Which single-byte encoding the `count` bytes of one line look like, by
// their bytes of 0x80 and above: Latin-1 when every one is a Latin-1
// letter (0xC0 to 0xFF), else code page 437 when every one is a letter of
// it (0x80 to 0xA5 but for its currency signs, and ß), else code page 1252
// when every one is a letter of it and its letters of 0x80 to 0x9F (Š, Œ,
// Ÿ ...) are among them. Nothing when the bytes tell none of these.
std::optional<SourceText> LikelySingleByteText(const std::uint8_t* bytes, std::size_t count);

// Where the first character of more than one byte begins when all of the
// `count` bytes are valid UTF-8 and hold such a character; nothing when
// they are not UTF-8 or are plain ASCII. Text that is UTF-8 throughout is
// all but never single-byte text by chance.
std::optional<std::size_t> FirstMultiByteUtf8(const std::uint8_t* bytes, std::size_t count);

}  // namespace lexiform
