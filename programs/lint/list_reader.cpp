#include "programs/lint/list_reader.h"

#include <memory>
#include <vector>

#include "buffile/file_block.h"
#include "buffile/word_string.h"
#include "driver/driver_state.h"

namespace lexiform::lint {

namespace {

// The facility's form of a file name: a length byte, the name and a NUL.
std::vector<std::uint8_t> FileNameString(const std::string& name) {
  std::vector<std::uint8_t> out;
  out.push_back(static_cast<std::uint8_t>(name.size() & 0xFF));
  out.insert(out.end(), name.begin(), name.end());
  out.push_back(0);
  return out;
}

}  // namespace

ReadOutcome ReadList(const std::string& path, ListChecker& checker) {
  auto storage = std::make_unique<FileBlockStorage<DriverBlockSize>>();
  FileBlock* block = storage->Block();
  std::vector<std::uint8_t> name = FileNameString(path);
  Status status = BufOpen(name.data(), WordListMode, block, DriverBlockSize);
  if (status != 0) return {ReadEnd::CannotOpen, status};

  WordString piece;
  for (;;) {
    status = BufReadLine(block, piece.Bytes, LineMax);
    if (status != 0) break;
    checker.TakePiece(piece);
  }
  BufClose(block);
  checker.Finish();
  if (status != BufStatusEof) return {ReadEnd::CannotRead, status};
  return {};
}

}  // namespace lexiform::lint
