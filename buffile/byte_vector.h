// Sixteen bytes at a time for the inline byte paths of the compiler: line
// ends found in the read buffer, words lower-cased, compared and copied,
// tails coded. A line or a word is short enough that one or two vectors
// cover it, so these paths take no branch that depends on the bytes.
//
// On x86-64 a ByteVector is an SSE2 register (every x86-64 processor has
// SSE2). Elsewhere it is sixteen plain bytes with the same operations
// written out byte by byte, PortableByteVector, which is always compiled so
// that tests can hold the two against each other.
//
// Loads and stores take no alignment. Every operation reads or writes
// exactly sixteen bytes; keeping them inside the caller's memory is the
// caller's affair.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// LEXIFORM_PORTABLE_VECTORS builds the byte-by-byte form on x86-64 too,
// so that the whole test suite can be run against it.
#if defined(__SSE2__) && !defined(LEXIFORM_PORTABLE_VECTORS)
#define LEXIFORM_NATIVE_VECTORS 1
#include <emmintrin.h>
#endif

namespace lexiform {

inline constexpr int ByteVectorSize = 16;

// The byte-by-byte form. Bit k of a mask is byte k (in memory order).
struct PortableByteVector {
  std::uint8_t Byte[ByteVectorSize];
};

namespace portable_vector {

using V = PortableByteVector;

inline V Load(const std::uint8_t* from) {
  V v;
  std::memcpy(v.Byte, from, ByteVectorSize);
  return v;
}
inline void Store(std::uint8_t* to, V v) { std::memcpy(to, v.Byte, ByteVectorSize); }
inline V Splat(std::uint8_t byte) {
  V v;
  std::memset(v.Byte, byte, ByteVectorSize);
  return v;
}
template <typename Op>
inline V EachByte(V a, V b, Op op) {
  V v;
  for (int k = 0; k < ByteVectorSize; ++k) v.Byte[k] = static_cast<std::uint8_t>(op(a.Byte[k], b.Byte[k]));
  return v;
}
inline V And(V a, V b) {
  return EachByte(a, b, [](std::uint8_t x, std::uint8_t y) { return x & y; });
}
inline V Or(V a, V b) {
  return EachByte(a, b, [](std::uint8_t x, std::uint8_t y) { return x | y; });
}
// Bytes of `b` where `mask` is clear.
inline V AndNot(V mask, V b) {
  return EachByte(mask, b, [](std::uint8_t x, std::uint8_t y) { return ~x & y; });
}
inline V Add(V a, V b) {
  return EachByte(a, b, [](std::uint8_t x, std::uint8_t y) { return x + y; });
}
inline V Subtract(V a, V b) {
  return EachByte(a, b, [](std::uint8_t x, std::uint8_t y) { return x - y; });
}
// 0xFF where the bytes are equal, else 0.
inline V Equal(V a, V b) {
  return EachByte(a, b, [](std::uint8_t x, std::uint8_t y) { return x == y ? 0xFF : 0; });
}
// 0xFF where the byte of `a`, taken as signed, is greater than that of `b`.
inline V GreaterSigned(V a, V b) {
  return EachByte(a, b, [](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::int8_t>(x) > static_cast<std::int8_t>(y) ? 0xFF : 0;
  });
}
// Byte k becomes byte k + N; the top N bytes become 0.
template <int N>
inline V ShiftDown(V v) {
  V out = Splat(0);
  std::memcpy(out.Byte, v.Byte + N, ByteVectorSize - N);
  return out;
}
// Bit k is bit 7 of byte k.
inline std::uint32_t HighBits(V v) {
  std::uint32_t bits = 0;
  for (int k = 0; k < ByteVectorSize; ++k) bits |= static_cast<std::uint32_t>(v.Byte[k] >> 7) << k;
  return bits;
}

}  // namespace portable_vector

#if defined(LEXIFORM_NATIVE_VECTORS)

inline constexpr bool ByteVectorsAreNative = true;
using ByteVector = __m128i;

namespace native_vector {

using V = __m128i;

inline V Load(const std::uint8_t* from) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
}
inline void Store(std::uint8_t* to, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v); }
inline V Splat(std::uint8_t byte) { return _mm_set1_epi8(static_cast<char>(byte)); }
inline V And(V a, V b) { return _mm_and_si128(a, b); }
inline V Or(V a, V b) { return _mm_or_si128(a, b); }
inline V AndNot(V mask, V b) { return _mm_andnot_si128(mask, b); }
inline V Add(V a, V b) { return _mm_add_epi8(a, b); }
inline V Subtract(V a, V b) { return _mm_sub_epi8(a, b); }
inline V Equal(V a, V b) { return _mm_cmpeq_epi8(a, b); }
inline V GreaterSigned(V a, V b) { return _mm_cmpgt_epi8(a, b); }
template <int N>
inline V ShiftDown(V v) { return _mm_srli_si128(v, N); }
inline std::uint32_t HighBits(V v) { return static_cast<std::uint32_t>(_mm_movemask_epi8(v)); }

}  // namespace native_vector

namespace byte_vector = native_vector;

#else

inline constexpr bool ByteVectorsAreNative = false;
using ByteVector = PortableByteVector;
namespace byte_vector = portable_vector;

#endif

// --- Built from the operations above, for either form --------------------

// 0xFF in the first `Count` bytes of the vector, 0 in the others; a Count
// of 0 or less marks none (Count from -128 to 127).
inline ByteVector BytesBelow(int Count) {
  static constexpr std::uint8_t kByteNumbers[ByteVectorSize] = {0, 1, 2,  3,  4,  5,  6,  7,
                                                                8, 9, 10, 11, 12, 13, 14, 15};
  return byte_vector::GreaterSigned(byte_vector::Splat(static_cast<std::uint8_t>(Count)),
                                    byte_vector::Load(kByteNumbers));
}

// Bit k set where byte k of `a` equals that of `b`.
inline std::uint32_t EqualBits(ByteVector a, ByteVector b) {
  return byte_vector::HighBits(byte_vector::Equal(a, b));
}

// `fresh` where `mask` is set, `old` elsewhere.
inline ByteVector Blend(ByteVector mask, ByteVector fresh, ByteVector old) {
  return byte_vector::Or(byte_vector::And(mask, fresh), byte_vector::AndNot(mask, old));
}

// The bits of a 32-bit mask below bit `Count`: none for a Count of 0 or
// less, all for 32 or more.
inline std::uint32_t LowBits(int Count) {
  // Clamped rather than tested: the counts are word lengths, which no
  // predictor can guess.
  const int clamped = Count < 0 ? 0 : Count > 32 ? 32 : Count;
  return static_cast<std::uint32_t>((std::uint64_t{1} << clamped) - 1);
}

}  // namespace lexiform
