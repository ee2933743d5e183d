// One word of a piece of the list while the piece is sorted: its bytes lie
// in the piece's own bytes, followed by one byte holding their length; the
// entry holds the position of that length byte and the line the word came
// from. Its order keys are made from its bytes where they are needed. A
// sorted piece's words become the records of a run (word_run.h), which
// need no entry.
#pragma once

#include <cstdint>

#include "wordlist/word_order.h"

namespace lexiform::prepare {

struct WordEntry {
  std::uint32_t End;   // position of the length byte
  std::uint32_t Line;  // line of the list; AddedWordLine for a word added to it
};

inline constexpr std::uint32_t AddedWordLine = 0;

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
