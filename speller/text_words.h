// The words of a text, as a spelling checker takes them. A word is a run
// of letters in which an apostrophe (' or U+2019, which counts as ') or a
// hyphen may join two letters: "don't", "mother-in-law". A run of letters
// and digits that holds a digit ("mp3", "2nd") is a number, and a
// whitespace-separated piece that is a URL ("https://...", "www....") or
// an e-mail address ("name@host.org") is skipped whole; with CheckAll they
// are checked too (a number as one word, the words of a URL or an address
// one by one).
//
// Text comes in pieces of a line (see LinePieces in the program), decoded
// from UTF-8 or code page 437 character by character. A byte that does not
// begin a valid UTF-8 sequence is one character that is no letter, so a
// damaged text still has its other words checked. Positions are given in
// bytes, for cutting the word out, and in characters, for the columns and
// offsets a user or an editor counts in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lexiform {

enum class TextEncodingOfWords { Utf8, Cp437 };

struct TextCharacter {
  char32_t Code = 0;
  std::uint8_t Bytes = 1;  // its bytes in the text
  bool Valid = true;       // false for a byte that begins no UTF-8 sequence
};

// The character at the start of `bytes` (`count` > 0 of them).
TextCharacter DecodeTextCharacter(const std::uint8_t* bytes, std::size_t count,
                                  TextEncodingOfWords encoding);

// Letters of the scripts people write words in: Latin (with its accented
// letters and extensions), Greek, Cyrillic, and the letters among the
// other characters code page 437 holds.
bool IsWordLetter(char32_t c);
bool IsSpaceCharacter(char32_t c);

struct TextWord {
  std::size_t Offset = 0;  // first byte, in the piece
  std::size_t Length = 0;  // bytes
  std::size_t Column = 0;  // characters of the piece before it
  std::size_t Characters = 0;
  bool HasDigit = false;   // a number, checked only with CheckAll
};

struct TextWordOptions {
  bool CheckAll = false;
};

// Appends the words of `piece` to `words` (which it clears first).
// `characters` is room the function reuses; after the call it holds the
// piece's characters, so its size is the piece's length in characters.
void FindTextWords(std::string_view piece, TextEncodingOfWords encoding, const TextWordOptions& options,
                   std::vector<TextWord>& words, std::vector<TextCharacter>& characters);

// Where a long line may be cut without cutting a word: the length of the
// longest leading part of `bytes` (at most `limit`) that ends just after a
// space, or `limit` itself when there is none (a "word" that long is cut
// anyway). At least 1 when `bytes` is not empty.
std::size_t PieceEnd(std::string_view bytes, std::size_t limit);

}  // namespace lexiform
