// The hash of a canonical form (canonical_word.h), shared by the tables
// that file words by it: the lookups' words of a batch and the speller's
// words of a dictionary. A table probes it once for every record read or
// every word checked, so it takes eight bytes at a time and no call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lexiform {

// The bytes from `bytes` on, `length` of them (0 to 7), as the low bytes
// of a number whose other bytes are zero, read by at most three loads.
inline std::uint64_t ShortPiece(const std::uint8_t* bytes, std::size_t length) {
  constexpr std::size_t kHalf = 4;
  if (length >= kHalf) {
    std::uint32_t low;
    std::uint32_t high;
    std::memcpy(&low, bytes, kHalf);
    std::memcpy(&high, bytes + length - kHalf, kHalf);
    // The two halves overlap where length < 8; the bytes there agree.
    return low | static_cast<std::uint64_t>(high) << (8 * (length - kHalf));
  }
  if (length == 0) return 0;
  return static_cast<std::uint64_t>(bytes[0]) |
         static_cast<std::uint64_t>(bytes[length / 2]) << (8 * (length / 2)) |
         static_cast<std::uint64_t>(bytes[length - 1]) << (8 * (length - 1));
}

// Each piece mixed in by a multiplication, then a final mix so that the
// low bits a table uses and the high bits of a tag depend on every byte.
inline std::uint64_t HashCanonical(const std::uint8_t* bytes, std::size_t length) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  constexpr std::uint64_t kFinalMultiplier = 0xBF58476D1CE4E5B9ull;
  constexpr std::size_t kPiece = 8;
  std::uint64_t h = length * kMultiplier;
  std::size_t at = 0;
  for (; at + kPiece <= length; at += kPiece) {
    std::uint64_t piece;
    std::memcpy(&piece, bytes + at, kPiece);
    h = (h ^ piece) * kMultiplier;
    h ^= h >> 29;
  }
  if (at < length) h = (h ^ ShortPiece(bytes + at, length - at)) * kMultiplier;
  h ^= h >> 32;
  h *= kFinalMultiplier;
  h ^= h >> 29;
  return h;
}

}  // namespace lexiform
