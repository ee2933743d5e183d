// Canonical forms: the key under which a dictionary holds a word.
//
// Codes overlap (a digit and an accented byte share one, b and b XOR 0x80
// share a single-letter record), so a dictionary cannot tell some words
// apart. Two words are the same in a dictionary exactly when their
// canonical forms are equal, and lookups compare canonical forms.
//
// The canonical form of a word as the reader reads it back is the one of
// docs/dictionary-format.md: a one-byte word becomes its byte AND 0x7F; in
// a longer word each byte from 0x80 to 0xA8 is lowered by 0x50 ("büro" is
// "b1ro", like "b1ro" itself). A word given by a user (a query) is first
// read back as the reader would read its record, so that raw control bytes
// and token characters, which the records turn into letters, compare as
// those letters.
#pragma once

#include <string>
#include <string_view>

namespace lexiform {

// `read` is a word as DictionaryReader rebuilt it.
std::string CanonicalOfReadWord(std::string_view read);

// `word` is lower-cased (A to Z); any length.
std::string CanonicalOfWord(std::string_view word);

}  // namespace lexiform
