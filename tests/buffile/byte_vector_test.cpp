// The vector operations against their byte-by-byte form, so that a machine
// without SSE2 computes what this one does; and the helpers built on them.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <type_traits>

#include "buffile/byte_vector.h"
#include "buffile/word_string.h"

namespace lexiform {
namespace {

using Sixteen = std::array<std::uint8_t, ByteVectorSize>;

// The bytes of a vector of either form (where there is no native form the
// two are one type).
Sixteen Bytes(ByteVector v) {
  Sixteen out;
  byte_vector::Store(out.data(), v);
  return out;
}
template <typename V>
  requires(!std::is_same_v<V, ByteVector>)
Sixteen Bytes(V v) {
  Sixteen out;
  portable_vector::Store(out.data(), v);
  return out;
}

// Bytes that sit on the edges of the signed and unsigned comparisons.
std::uint8_t EdgeByte(std::mt19937& random) {
  static constexpr std::uint8_t kEdges[] = {0x00, 0x01, 0x40, 0x41, 0x5A, 0x5B, 0x61, 0x7A,
                                            0x7F, 0x80, 0x81, 0xA8, 0xA9, 0xFE, 0xFF};
  return random() % 2 ? kEdges[random() % sizeof kEdges] : static_cast<std::uint8_t>(random());
}

TEST(ByteVector, NativeAndPortableAgree) {
  if (!ByteVectorsAreNative) GTEST_SKIP() << "the portable form is the only one here";
  namespace nv = byte_vector;
  namespace pv = portable_vector;
  std::mt19937 random(16);
  for (int round = 0; round < 2000; ++round) {
    std::uint8_t a[ByteVectorSize];
    std::uint8_t b[ByteVectorSize];
    for (int k = 0; k < ByteVectorSize; ++k) {
      a[k] = EdgeByte(random);
      b[k] = random() % 4 ? EdgeByte(random) : a[k];
    }
    const auto na = nv::Load(a), nb = nv::Load(b);
    const auto pa = pv::Load(a), pb = pv::Load(b);
    EXPECT_EQ(Bytes(nv::And(na, nb)), Bytes(pv::And(pa, pb)));
    EXPECT_EQ(Bytes(nv::Or(na, nb)), Bytes(pv::Or(pa, pb)));
    EXPECT_EQ(Bytes(nv::AndNot(na, nb)), Bytes(pv::AndNot(pa, pb)));
    EXPECT_EQ(Bytes(nv::Add(na, nb)), Bytes(pv::Add(pa, pb)));
    EXPECT_EQ(Bytes(nv::Subtract(na, nb)), Bytes(pv::Subtract(pa, pb)));
    EXPECT_EQ(Bytes(nv::Equal(na, nb)), Bytes(pv::Equal(pa, pb)));
    EXPECT_EQ(Bytes(nv::GreaterSigned(na, nb)), Bytes(pv::GreaterSigned(pa, pb)));
    EXPECT_EQ(Bytes(nv::ShiftDown<1>(na)), Bytes(pv::ShiftDown<1>(pa)));
    EXPECT_EQ(Bytes(nv::ShiftDown<3>(na)), Bytes(pv::ShiftDown<3>(pa)));
    EXPECT_EQ(Bytes(nv::Splat(a[0])), Bytes(pv::Splat(a[0])));
    EXPECT_EQ(nv::HighBits(na), pv::HighBits(pa));
  }
}

TEST(ByteVector, BytesBelowAndLowBits) {
  for (int count : {-128, -16, -1, 0, 1, 7, 15, 16, 17, 64, 80, 127}) {
    const Sixteen mask = Bytes(BytesBelow(count));
    for (int k = 0; k < ByteVectorSize; ++k) {
      EXPECT_EQ(mask[k], k < count ? 0xFF : 0) << count << " " << k;
    }
  }
  EXPECT_EQ(LowBits(-1), 0u);
  EXPECT_EQ(LowBits(0), 0u);
  EXPECT_EQ(LowBits(5), 0x1Fu);
  EXPECT_EQ(LowBits(32), 0xFFFFFFFFu);
  EXPECT_EQ(LowBits(40), 0xFFFFFFFFu);
}

// Equality looks at the length and the bytes of the word, never at the
// bytes after it, on both sides of the lengths the vectors cover, and
// agrees with its plain twin.
TEST(WordStringEquality, OnlyTheWordCounts) {
  for (int length = 0; length <= WordStringCapacity; ++length) {
    WordString a;
    WordString b;
    std::memset(a.Bytes, 'x', sizeof a.Bytes);
    std::memset(b.Bytes, 'y', sizeof b.Bytes);
    std::string text(static_cast<std::size_t>(length), 'w');
    a.Assign(text);
    b.Assign(text);
    SCOPED_TRACE(length);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(EqualByteByByte(a, b));
    for (int k = 0; k < length; ++k) {
      b[static_cast<std::size_t>(k)] = 'v';
      EXPECT_FALSE(a == b) << k;
      EXPECT_FALSE(EqualByteByByte(a, b)) << k;
      b[static_cast<std::size_t>(k)] = 'w';
    }
    if (length < WordStringCapacity) {
      b.Assign(text + "w");
      EXPECT_FALSE(a == b);
      EXPECT_FALSE(EqualByteByByte(a, b));
    }
  }
}

}  // namespace
}  // namespace lexiform
