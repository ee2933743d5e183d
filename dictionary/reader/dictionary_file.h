// A dictionary file open for reading through the buffered file facility:
// one block of the compiler's size, the header (the PairIndex) read at
// open, and the records read from there on by a RecordStream. Nothing else
// of the file is held in memory.
#pragma once

#include <cstdint>
#include <optional>

#include "buffile/file_block.h"
#include "dictionary/dictionary_format.h"
#include "dictionary/reader/record_stream.h"

namespace lexiform {

// The same block size as the compiler's.
inline constexpr std::uint16_t DictionaryBlockSize = 10000;

class DictionaryFile {
 public:
  DictionaryFile() = default;
  ~DictionaryFile() { Close(); }
  DictionaryFile(const DictionaryFile&) = delete;
  DictionaryFile& operator=(const DictionaryFile&) = delete;

  // Opens the file and reads its header. `name` is in the facility's form
  // (a length byte, the name and a NUL: FileNameString). A file larger than 4 GiB or
  // shorter than the header is damaged (the offset is then the file's
  // length); the block's read position is left at the first record.
  ReadOutcome Open(const std::uint8_t* name);
  void Close();

  const PairIndex& Index() const { return index_; }
  // The file's length in bytes, where it has one (a pipe has none).
  std::optional<std::uint64_t> Length() const { return length_; }
  // Whether the file can be repositioned: false for a pipe or a FIFO,
  // which can be read once, from the first record on, and no more.
  bool Repositionable() const { return repositionable_; }
  FileBlock* Block() { return storage_.Block(); }

 private:
  FileBlockStorage<DictionaryBlockSize> storage_;
  PairIndex index_;
  std::optional<std::uint64_t> length_;
  bool open_ = false;
  bool repositionable_ = true;
};

}  // namespace lexiform
