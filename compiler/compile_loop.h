// The compiler's per-word loop: reads the list's lines, takes its words,
// notes them in the index and writes their records, until the list ends
// or something stops the run. It runs for every line, so it keeps what it
// needs in locals and builds the records straight into the output block's
// free space, bringing the block's count up to date only where the block
// itself is used; the run's steps and messages are run_driver.cpp's.
#pragma once

#include <cstdint>

#include "buffile/file_block.h"
#include "buffile/word_string.h"
#include "dictionary/writer/pair_index.h"
#include "compiler/word_progress.h"

namespace lexiform {

// Why the loop ended.
enum class LoopStop {
  EndOfList,
  ReadFailed,        // Status holds the read's failure
  TellFailed,        // Status holds the failure to tell a record's offset
  WriteFailed,       // Status holds the write's failure
  InvalidCharacter,  // the word numbered Count + 1 cannot be stored
  ConsoleFailed,     // the progress said stop (the console's exit status tells the rest)
};

// The loop's data, in and out.
struct WordLoop {
  FileBlock* Input = nullptr;
  FileBlock* Output = nullptr;
  // The line read and the last word taken: a word taken becomes the
  // previous word by the two changing places, so the next line is read
  // over the older word.
  WordString* Line = nullptr;
  WordString* Previous = nullptr;
  ::lexiform::Status Status = 0;
  std::int32_t Count = 0;        // counted words
  std::uint8_t Tick = 0;         // counted words since the last display
  std::uint8_t RecordSize = 0;   // bytes of the last record written
  // Whether a line skipped as too long held an LF (lines that end in LF
  // alone come in such pieces) or a NUL byte (a binary file, such as a
  // dictionary, given as the list); for NUL, also the word whose invalid
  // character stopped the run.
  bool SawLineFeed = false;
  bool SawNul = false;
};

LoopStop CompileWords(WordLoop& Loop, IndexBuilder& Builder, WordProgress& Console);

}  // namespace lexiform
