// Reading a fixed number of bytes, and telling the read position.
#include "buffile/buf_navigation.h"

namespace lexiform {

Status BufReadBytes(FileBlock* Block, std::uint8_t* Buffer,
                    std::uint16_t* Count, std::int16_t Max) {
  int stored = 0;
  Status status = 0;
  std::uint8_t byte = 0;
  while (stored < Max) {
    status = BufGetChar(Block, &byte);
    if (status != 0) break;
    Buffer[stored++] = byte;
  }
  *Count = static_cast<std::uint16_t>(stored);
  // Bytes already taken are worth more than the failure behind them; the
  // next read meets that failure again.
  return stored > 0 ? Status{0} : status;
}

Status BufReadPos(FileBlock* Block, std::uint16_t* Low, std::uint16_t* High) {
  std::uint32_t position = 0;
  Status status =
      CurrentOsServices().Seek(Block->Handle, SeekFromCurrent, 0, &position);
  if (status != 0) return status;
  // The operating system stands at the end of the buffered data; the bytes
  // not yet handed out lie before it.
  const std::uint32_t readPosition = position - Block->Remaining;
  *Low = static_cast<std::uint16_t>(readPosition & 0xFFFFu);
  *High = static_cast<std::uint16_t>(readPosition >> 16);
  return 0;
}

}  // namespace lexiform
