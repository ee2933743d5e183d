#include "wordlist/list_file.h"

#include <vector>

#include "buffile/file_name.h"

namespace lexiform {

WordListFile::WordListFile() : block_(std::make_unique<FileBlockStorage<ListBlockSize>>()) {}

WordListFile::~WordListFile() { Close(); }

Status WordListFile::Open(std::string_view path) {
  Close();
  std::vector<std::uint8_t> name = FileNameString(path);
  Status status = BufOpen(name.data(), WordListMode, block_->Block(), ListBlockSize);
  open_ = status == 0;
  return status;
}

void WordListFile::Close() {
  // Nothing was written to the list; its close cannot lose anything.
  if (open_) BufClose(block_->Block());
  open_ = false;
}

}  // namespace lexiform
