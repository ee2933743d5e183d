// Opening, attaching and closing a FileBlock.
#include "buffile/buf_attach.h"
#include "buffile/file_block.h"

namespace lexiform {

namespace {

// The header as an open of `Mode` sets it up before the file is opened.
void SetUpHeader(std::uint8_t Mode, FileBlock* Block, std::uint16_t BlockSize) {
  Block->BlockSize = BlockSize;
  Block->Pos = FileBlockHeaderSize;
  Block->DataCount = 0;
  Block->Remaining = (Mode & ModeCreate) ? BlockCapacity(Block) : 0;
  Block->AtEof = 0;
  Block->ReservedWord = 0;
  Block->BufferStart = 0;
  Block->KeptMode = Mode & ModeKeptMask;
}

}  // namespace

Status BufOpen(const std::uint8_t* Name, std::uint8_t Mode, FileBlock* Block,
               std::uint16_t BlockSize) {
  // The header is set up before the operating system is asked, so that a
  // block is never left half initialised.
  SetUpHeader(Mode, Block, BlockSize);

  // The characters after the length byte form a NUL-ended name.
  const char* name = reinterpret_cast<const char*>(Name + 1);
  OsHandle handle = 0;
  Status status;
  if (Mode & ModeCreate) {
    status = CurrentOsServices().Create(name, &handle);
  } else {
    status = CurrentOsServices().Open(
        name, static_cast<std::uint8_t>(Mode & ModeOpenMask), &handle);
  }
  if (status != 0) return status;
  Block->Handle = handle;
  return 0;
}

void BufAttach(OsHandle Handle, std::uint8_t Mode, FileBlock* Block,
               std::uint16_t BlockSize) {
  SetUpHeader(Mode, Block, BlockSize);
  Block->Handle = Handle;
}

Status BufClose(FileBlock* Block) {
  if (Block->KeptMode == KeptModeFlushOnClose &&
      Block->Pos != FileBlockHeaderSize) {
    Status flushed = BufFlush(Block);
    if (flushed != 0) {
      // The handle is released all the same; the flush's failure is the
      // one that tells the caller data was lost.
      CurrentOsServices().Close(Block->Handle);
      return flushed;
    }
  }
  return CurrentOsServices().Close(Block->Handle);
}

}  // namespace lexiform
