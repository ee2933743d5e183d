#include "dictionary/reader/dictionary_file.h"

#include "buffile/file_block.h"

namespace lexiform {

namespace {

// The same block size as the compiler's.
constexpr std::uint16_t kLoadBlockSize = 10000;
constexpr std::uint8_t kReadMode = 0;

}  // namespace

LoadResult LoadWholeFile(const std::string& name, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  // The facility's form of a name: a length byte, the name and a NUL.
  std::vector<std::uint8_t> nameString;
  nameString.push_back(static_cast<std::uint8_t>(name.size() & 0xFF));
  nameString.insert(nameString.end(), name.begin(), name.end());
  nameString.push_back(0);

  FileBlockStorage<kLoadBlockSize> storage;
  FileBlock* block = storage.Block();
  Status status = BufOpen(nameString.data(), kReadMode, block, kLoadBlockSize);
  if (status != 0) return {LoadStep::Open, status};
  for (;;) {
    status = BufFill(block);
    if (status == BufStatusEof) break;
    if (status != 0) {
      BufClose(block);
      return {LoadStep::Read, status};
    }
    const std::uint8_t* data = BlockBytes(block) + FileBlockHeaderSize;
    bytes.insert(bytes.end(), data, data + block->DataCount);
    if (block->AtEof != 0) break;
  }
  BufClose(block);
  return {};
}

}  // namespace lexiform
