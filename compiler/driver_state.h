// What the compiler driver keeps for the whole run, and its fixed values.
#pragma once

#include <cstdint>

#include "buffile/file_block.h"
#include "buffile/os_services.h"
#include "buffile/word_string.h"
#include "wordlist/list_file.h"

namespace lexiform {

// The dictionary goes through a block of the same size as the word list.
inline constexpr std::uint16_t DriverBlockSize = ListBlockSize;
// BufOpen mode of the dictionary: create (or truncate) and write.
inline constexpr std::uint8_t DictionaryMode = ModeCreate | AccessWrite;
static_assert(DictionaryMode == 5);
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
  std::uint8_t LastRecordSize = 0;  // bytes of the last record written
};

}  // namespace lexiform
