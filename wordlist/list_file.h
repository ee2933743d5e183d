// Reading a word list the way the compiler reads it: the buffered file
// facility, a 10000-byte block, lines of at most 80 bytes handed over in
// pieces by BufReadLine. Tools that judge a list for the compiler read it
// through this so that they see exactly the pieces it sees.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "buffile/file_block.h"
#include "buffile/status.h"
#include "buffile/word_string.h"

namespace lexiform {

// Each file goes through one block of this size: 20 header bytes and a
// buffer of 9980.
inline constexpr std::uint16_t ListBlockSize = 10000;
// BufOpen mode of a word list: open an existing file for reading.
inline constexpr std::uint8_t WordListMode = 0;
// Longest piece of a line BufReadLine hands over.
inline constexpr std::int16_t LineMax = WordStringCapacity;

class WordListFile {
 public:
  WordListFile();
  ~WordListFile();
  WordListFile(const WordListFile&) = delete;
  WordListFile& operator=(const WordListFile&) = delete;

  // 0 or the operating system's error code.
  Status Open(std::string_view path);
  // The next piece into `piece`: 0, BufStatusEof at the end of the list,
  // or the error code of a failed read.
  Status Next(WordString& piece) { return BufReadLine(block_->Block(), piece.Bytes, LineMax); }
  void Close();

 private:
  std::unique_ptr<FileBlockStorage<ListBlockSize>> block_;
  bool open_ = false;
};

}  // namespace lexiform
