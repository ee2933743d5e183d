#include "dictionary/reader/dictionary_file.h"

#include <cerrno>

#include "buffile/buf_navigation.h"
#include "buffile/direct.h"

namespace lexiform {

namespace {

constexpr std::uint8_t kReadMode = 0;

}  // namespace

ReadOutcome DictionaryFile::Open(const std::uint8_t* name) {
  Close();
  index_.Bytes.fill(0);
  length_.reset();
  FileBlock* block = Block();
  Status status = BufOpen(name, kReadMode, block, DictionaryBlockSize);
  if (status != 0) return ReadOutcome::Failed(status);
  open_ = true;
  // A file that cannot be read (a directory) says so at the first byte.
  std::uint8_t byte = 0;
  status = BufGetChar(block, &byte);
  if (status == 0) {
    BufUngetChar(block);
  } else if (status != BufStatusEof) {
    return ReadOutcome::Failed(status);
  }
  // The length, where the file has one: a file past 32 bits is damaged. A
  // pipe has none and is read as it comes. The file's position is put back
  // where the block's buffer ends.
  std::uint16_t low = 0;
  std::uint16_t high = 0;
  status = DirectTell(block->Handle, &low, &high);
  if (status == 0) status = DirectSeekEnd(block->Handle);
  if (status == EOVERFLOW) return ReadOutcome::Damage(MaxDictionarySize, FileTooLargeText);
  std::uint16_t endLow = 0;
  std::uint16_t endHigh = 0;
  if (status == 0) status = DirectTell(block->Handle, &endLow, &endHigh);
  if (status == 0) length_ = std::uint64_t{endHigh} << 16 | endLow;
  if (status == 0) status = DirectSeek(block->Handle, SeekFromStart, low, high);
  if (status != 0 && status != ESPIPE) return ReadOutcome::Failed(status);
  repositionable_ = status != ESPIPE;

  std::uint16_t got = 0;
  status = BufReadBytes(block, index_.Bytes.data(), &got, PairIndexSize);
  if (status != 0 && status != BufStatusEof) return ReadOutcome::Failed(status);
  if (got < PairIndexSize) {
    // A failure after some bytes shows at the next read.
    Status next = BufGetChar(block, &byte);
    if (next != BufStatusEof && next != 0) return ReadOutcome::Failed(next);
    return ReadOutcome::Damage(got, "the file has " + std::to_string(got) +
                                        " bytes, fewer than the " +
                                        std::to_string(PairIndexSize) + " of the index");
  }
  return {};
}

void DictionaryFile::Close() {
  if (open_) BufClose(Block());
  open_ = false;
}

}  // namespace lexiform
