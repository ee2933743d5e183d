// Which words a dictionary keeps as themselves: the rules a word must meet
// for its record to be written and to read back as the word it was. The
// record encoder enforces one of them by stopping (a byte with no tail
// code); the format does not enforce the others, because nothing in a tail
// is escaped: a token sign or a control byte is stored as itself and read
// back as a letter group or a doubled letter. The programs that prepare or
// check a list for the compiler apply all of them beforehand.
//
// A word is stored as the bytes it shares with the previous word (compared
// byte for byte) and its coded rest; a one-letter word whole in its record
// byte. What a word shares, an earlier word held in its own rest, or it is
// the byte of a one-letter record: so every byte of a word is some record's
// tail byte once, and the read-back rule looks at every byte of the word,
// not only at the rest after the word before it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "buffile/word_string.h"

namespace lexiform {

// Bytes below this one, and DeleteByte, are control bytes: no text.
inline constexpr std::uint8_t FirstTextByte = 0x20;
inline constexpr std::uint8_t DeleteByte = 0x7F;

// Returned by UnstorableByteAt for a word whose record can be written.
inline constexpr int StorableRecord = -1;

// The position in `word` (`length` bytes, 1 to 30, lowered) of the first
// byte its record cannot hold when it follows `previous`, or
// StorableRecord. A one-letter word always can; in a longer word a byte
// above AccentLast past the shared part has no code. A plural's rest is
// "s", which always has a code.
int UnstorableByteAt(const std::uint8_t* word, std::size_t length,
                     const std::uint8_t* previous, std::size_t previousLength);

// Why a byte of a word does not come back as itself.
enum class ReadBackFault : std::uint8_t {
  None,
  // Below 0x20, or 0x7F: 0x01 to 0x1A read back as a doubled letter (TAB as
  // "ii"); the others are no text a word list can hold.
  ControlByte,
  // One of the ten token bytes (" # $ % & ( ) * + ^): read back as its
  // letter group ('+' as "at").
  TokenSign,
  // The byte of a one-letter record that the reader gives back as the byte
  // it shares the record with (a one-letter ß as "a"); as the first byte of
  // a longer word it can only have come from such a record.
  SharedRecordByte,
};

// The most bytes one byte of a word reads back as ("able").
inline constexpr int MaxReadBackBytes = 4;

struct ReadBack {
  ReadBackFault Fault = ReadBackFault::None;
  std::uint8_t At = 0;    // position of the byte in the word
  std::uint8_t Byte = 0;  // the byte
  // What the reader gives back for it; empty for a control byte that reads
  // back as itself or as nothing.
  std::uint8_t ReadsAs[MaxReadBackBytes] = {};
  std::uint8_t ReadsAsLength = 0;

  bool Ok() const { return Fault == ReadBackFault::None; }
};

// The first byte of `word` (`length` bytes, 1 to 30, lowered) that does not
// read back as itself, wherever the word stands in a list.
ReadBack FirstByteNotReadBack(const std::uint8_t* word, std::size_t length);

// Whether a word is kept after `previous`: both rules, the first byte that
// breaks one. At the same byte the encoder's stop is named, which is what
// the compiler would do.
struct KeptWord {
  bool Kept = true;
  // The record cannot be written (UnstorableByteAt); otherwise the word does
  // not read back, as `Why` tells.
  bool NoCode = false;
  int At = StorableRecord;
  ReadBack Why;
};
KeptWord CheckKeptWord(const std::uint8_t* word, std::size_t length,
                       const std::uint8_t* previous, std::size_t previousLength);

// The bytes that meet both rules wherever they stand in a word of two or
// more bytes, after any previous word: printable ASCII (0x20 to 0x7E)
// other than the token signs. They have a tail code and read back as
// themselves, so a word of two or more of them is kept without a look at
// the rules; nearly every word of a list is such a word. A word with any
// other byte may still be kept: the rules above decide.
inline constexpr bool IsPlainWordByte(std::uint8_t byte);

// Whether every byte of the text in `text` is a plain word byte: sixteen
// bytes at a time, one vector for nearly every line of a list.
inline bool AllPlainWordBytes(const WordString& text);

// The same for `count` bytes, one look-up a byte: the plain form the
// vector body is held against.
inline bool AllPlainWordBytesByteByByte(const std::uint8_t* bytes, std::size_t count);

}  // namespace lexiform

#include "dictionary/storable_word_inline.h"
