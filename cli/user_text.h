// Words in the user's encoding. Dictionaries hold code page 437; a user's
// terminal, arguments and files are UTF-8 in a UTF-8 locale. Words given
// to a companion are taken to code page 437 before they are looked up, and
// words it prints are taken back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lexiform {

enum class TextEncoding { Cp437, Utf8 };

// UTF-8 when the codeset of the locale the environment names (LC_ALL,
// LC_CTYPE, LANG) is UTF-8, else code page 437. Sets LC_CTYPE from the
// environment: call it once, from main.
TextEncoding EncodingOfLocale();

// Whether the locale that EncodingOfLocale set is the C (or POSIX) one,
// which names no encoding of the user's: call it after EncodingOfLocale.
bool LocaleIsPlain();

// The value of --encoding: "utf-8" (or "utf8") and "cp437" (or "ibm437"),
// in any case.
std::optional<TextEncoding> EncodingNamed(std::string_view name);

struct UserWord {
  std::string Cp437;
  // False when a character of the word has no code page 437 byte; no
  // dictionary holds such a word.
  bool Representable = true;
};

// A word as the user gave it. In UTF-8, text that is not valid UTF-8 is
// taken as code page 437 bytes as they stand.
UserWord WordFromUser(std::string_view text, TextEncoding encoding);

// Code page 437 text as the user reads it.
std::string TextForUser(std::string_view cp437, TextEncoding encoding);

}  // namespace lexiform
