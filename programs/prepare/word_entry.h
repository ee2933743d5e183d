// One word of the list being prepared: its bytes lie in the list's own
// buffer, where the text they came from was, followed by one byte holding
// their length; the entry holds the word's order key, the position of
// that length byte and the line the word came from.
#pragma once

#include <cstdint>

#include "wordlist/word_order.h"

namespace lexiform::prepare {

struct WordEntry {
  std::uint64_t Key;   // WordOrderKey of the word
  std::uint32_t End;   // position of the length byte; 0 once the word is dropped
  std::uint32_t Line;  // line of the list; AddedWordLine for a word added to it
};

inline constexpr std::uint32_t AddedWordLine = 0;

// A word as a piece of the list first gives it: the top half of its order
// key, enough to share the words out and to tell most of them apart.
struct PieceWord {
  std::uint32_t KeyTop;
  std::uint32_t End;
  std::uint32_t Line;
};
inline constexpr int KeyTopShift = 32;

// Room for a word of up to 30 bytes and zeros up to a multiple of eight.
inline constexpr int PaddedWordSize = 32;

// The word whose length byte is at `end`.
inline WordBytes WordOf(const std::uint8_t* buffer, std::uint32_t end) {
  const std::uint8_t length = buffer[end];
  return {buffer + end - length, length};
}
inline WordBytes WordOf(const std::uint8_t* buffer, const WordEntry& entry) {
  return WordOf(buffer, entry.End);
}

}  // namespace lexiform::prepare
