// What the compiler driver keeps for the whole run, and its fixed values.
#pragma once

#include <cstdint>

#include "buffile/file_block.h"
#include "buffile/word_string.h"

namespace lexiform {

// Each file goes through one block of this size: 20 header bytes and a
// buffer of 9980.
inline constexpr std::uint16_t DriverBlockSize = 10000;
// BufOpen modes: read an existing file; create (or truncate) and write.
inline constexpr std::uint8_t WordListMode = 0;
inline constexpr std::uint8_t DictionaryMode = 5;
// Longest piece of a line BufReadLine hands over.
inline constexpr std::int16_t LineMax = WordStringCapacity;
// Counted words between two progress displays.
inline constexpr std::uint8_t ProgressEvery = 92;

struct DriverState {
  FileBlock* InputFile = nullptr;   // the word list, opened for reading
  FileBlock* OutputFile = nullptr;  // the dictionary file, created for writing
  ::lexiform::Status Status = 0;    // the last buffered file operation's status
  WordString PrevWord;              // the last word compiled, lower case
  WordString CurWord;               // the line just read, lowered in place
  std::int32_t WordCount = 0;       // compiled words of two or more letters
  std::uint8_t ProgressTick = 0;    // counted words since the last display
  std::uint8_t CurLength = 0;
  std::uint8_t PrevLength = 0;
};

}  // namespace lexiform
