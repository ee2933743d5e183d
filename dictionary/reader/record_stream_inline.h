// The fast path of RecordStream: a byte of a record taken from the bytes
// the block has buffered, without a call. record_stream.h is the contract.
#pragma once

namespace lexiform {

inline bool RecordStream::Byte(std::uint8_t& byte, bool first) {
  if (cursor_.Remaining() > 0) [[likely]] {
    byte = *cursor_.Next();
    cursor_.Take(1);
    bytes_[taken_++] = byte;
    return true;
  }
  return ByteFromBlock(byte, first);
}

}  // namespace lexiform
