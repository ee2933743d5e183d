// The bodies of tail_decoder.h: the meaning of every tail code, worked out
// at compile time into a table that the reader looks up for each tail byte
// of each record. tail_decoder.h is the contract.
#pragma once

#include <array>

#include "dictionary/dictionary_format.h"

namespace lexiform {

namespace tail_decoding {

inline constexpr std::uint8_t FirstDoubledCode = 'a' - DoubledLetterBase;
inline constexpr std::uint8_t LastDoubledCode = 'z' - DoubledLetterBase;
inline constexpr std::uint8_t FirstAccentCode = AccentFirst - AccentShift;
inline constexpr std::uint8_t LastAccentCode = AccentLast - AccentShift;
// Codes from here to LastAccentCode would be capitals as raw bytes; the
// compiler never leaves a capital in a word, so they can only be accents.
inline constexpr std::uint8_t FirstCapitalCode = 'A';
inline constexpr std::uint8_t FirstLetterRecord = 'a' | SingleLetterFlag;
inline constexpr std::uint8_t LastLetterRecord = 'z' | SingleLetterFlag;

constexpr CodeMeaning Single(std::uint8_t byte, bool overlaps) {
  return CodeMeaning{{byte, 0, 0, 0}, 1, overlaps};
}

constexpr CodeMeaning WorkOutMeaning(std::uint8_t code) {
  if (code >= FirstDoubledCode && code <= LastDoubledCode) {
    auto letter = static_cast<std::uint8_t>(code + DoubledLetterBase);
    return CodeMeaning{{letter, letter, 0, 0}, 2, true};
  }
  for (const SuffixToken& token : SuffixTokens) {
    if (token.Token != code) continue;
    CodeMeaning meaning{{0, 0, 0, 0}, token.Letters, true};
    for (int i = 0; i < token.Letters && i < MaxCodeBytes; ++i) {
      meaning.Bytes[i] = static_cast<std::uint8_t>(token.Suffix[i]);
    }
    return meaning;
  }
  if (code >= FirstAccentCode && code <= LastAccentCode) {
    return Single(static_cast<std::uint8_t>(code + AccentShift), code < FirstCapitalCode);
  }
  return Single(code, false);
}

inline constexpr std::array<CodeMeaning, SingleLetterFlag> Meanings = [] {
  std::array<CodeMeaning, SingleLetterFlag> table{};
  for (int code = 0; code < SingleLetterFlag; ++code) {
    table[code] = WorkOutMeaning(static_cast<std::uint8_t>(code));
  }
  return table;
}();

// Every code stands for one byte at least, so a word of MaxWordLength
// bytes takes as many tail bytes at most.
constexpr bool EveryCodeHasBytes() {
  for (const CodeMeaning& meaning : Meanings) {
    if (meaning.Count == 0 || meaning.Count > MaxCodeBytes) return false;
  }
  return true;
}
static_assert(EveryCodeHasBytes());

}  // namespace tail_decoding

constexpr const CodeMeaning& MeaningOfTailCode(std::uint8_t code) {
  return tail_decoding::Meanings[code & LowSevenBits];
}

constexpr bool SingleRecordOverlaps(std::uint8_t record) {
  using namespace tail_decoding;
  if (record >= FirstLetterRecord && record <= LastLetterRecord) return false;
  return !(record >= FirstCapitalRecord && record <= LastCapitalRecord);
}

}  // namespace lexiform
