// The byte a single-letter record gives back: one rule for the reader, which
// rebuilds words with it, and for the rule of which words a dictionary keeps
// as themselves (storable_word.h).
//
// A record r stands for the byte r AND 0x7F and for r itself, which share it.
// The reader takes r itself for the accented bytes 0x80 to 0xA8 (what lists
// of real words hold) and for 0xC1 to 0xDA (r AND 0x7F would be a capital,
// which no compiled word holds), and r AND 0x7F otherwise, so that 0xE1 to
// 0xFA are the letters a to z.
#pragma once

#include <cstdint>

#include "dictionary/dictionary_format.h"

namespace lexiform {

inline constexpr std::uint8_t FirstCapitalRecord = 'A' | SingleLetterFlag;
inline constexpr std::uint8_t LastCapitalRecord = 'Z' | SingleLetterFlag;

constexpr std::uint8_t LetterOfSingleRecord(std::uint8_t record) {
  if (record >= AccentFirst && record <= AccentLast) return record;
  if (record >= FirstCapitalRecord && record <= LastCapitalRecord) return record;
  return static_cast<std::uint8_t>(record & LowSevenBits);
}

}  // namespace lexiform
