// Eight-bytes-at-a-time helpers of the facility's inline byte paths:
// finding one byte value in a chunk of eight bytes and copying a run of
// bytes shorter than a chunk, both without calling into the C library,
// whose calls cost more than the few bytes of a word take to handle.
//
// Chunks are loaded with memcpy, so no alignment is assumed. The helpers
// read and write exactly the bytes their arguments name; keeping those
// inside a buffer is the caller's affair.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lexiform {

using ByteChunk = std::uint64_t;
inline constexpr int ByteChunkSize = sizeof(ByteChunk);
inline constexpr ByteChunk EveryByteOne = 0x0101010101010101;
inline constexpr ByteChunk EveryByteHighBit = 0x80 * EveryByteOne;

// The scans number the bytes of a chunk from its lowest bits, which is
// memory order only on a little-endian machine.
inline constexpr bool ByteChunkScansInMemoryOrder =
    std::endian::native == std::endian::little;

inline ByteChunk LoadChunk(const std::uint8_t* from) {
  ByteChunk chunk;
  std::memcpy(&chunk, from, sizeof chunk);
  return chunk;
}

inline void StoreChunk(std::uint8_t* to, ByteChunk chunk) {
  std::memcpy(to, &chunk, sizeof chunk);
}

// Sets bit 7 of the lowest byte of `chunk` equal to `byte`, or nothing
// when there is none. Bytes above the lowest match may be flagged as well
// (a borrow runs upward from it), so only the lowest flag can be trusted.
inline ByteChunk MatchFlags(ByteChunk chunk, std::uint8_t byte) {
  ByteChunk zeroWhereEqual = chunk ^ (EveryByteOne * byte);
  return (zeroWhereEqual - EveryByteOne) & ~zeroWhereEqual & EveryByteHighBit;
}

// The byte number (0 to 7) of the lowest flag of MatchFlags.
inline int FirstFlaggedByte(ByteChunk flags) {
  return std::countr_zero(flags) / 8;
}

// Copies `count` bytes, fewer than a chunk, as two fixed-size copies that
// overlap in the middle; sizes known to the compiler become plain moves.
inline void CopyBelowChunk(std::uint8_t* to, const std::uint8_t* from, int count) {
  constexpr int kHalf = ByteChunkSize / 2;
  constexpr int kQuarter = ByteChunkSize / 4;
  if (count >= kHalf) {
    std::memcpy(to, from, kHalf);
    std::memcpy(to + count - kHalf, from + count - kHalf, kHalf);
  } else if (count >= kQuarter) {
    std::memcpy(to, from, kQuarter);
    std::memcpy(to + count - kQuarter, from + count - kQuarter, kQuarter);
  } else if (count == 1) {
    *to = *from;
  }
}

}  // namespace lexiform
