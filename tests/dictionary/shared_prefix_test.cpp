// SharedPrefix compares two vectors at once; SharedPrefixByteByByte walks
// the bytes. The two must agree for every pair of lengths and every
// position of the first difference, across both vectors, whatever the
// bytes past the words.
#include <gtest/gtest.h>

#include "dictionary/dictionary_format.h"
#include "dictionary/writer/shared_prefix.h"

namespace lexiform {
namespace {

TEST(SharedPrefix, AgreesWithItsPlainTwinForEveryLengthAndDifference) {
  for (int aLength = 0; aLength <= MaxWordLength; ++aLength) {
    for (int bLength = 0; bLength <= MaxWordLength; ++bLength) {
      // The first differing byte, or none (the shorter word is a prefix).
      for (int differ = 0; differ <= MaxWordLength + 1; ++differ) {
        // Past the words: the same bytes, or different ones.
        for (bool samePast : {true, false}) {
          WordString a, b;
          for (int k = 0; k < WordStringCapacity; ++k) {
            a[k] = static_cast<std::uint8_t>('a' + k % 26);
            b[k] = k == differ ? 'Z' : a[k];
            if (!samePast && k >= aLength) a[k] = '#';
            if (!samePast && k >= bLength) b[k] = '%';
          }
          a.Bytes[0] = static_cast<std::uint8_t>(aLength);
          b.Bytes[0] = static_cast<std::uint8_t>(bLength);
          const int plain = SharedPrefixByteByByte(a, aLength, b, bLength);
          ASSERT_EQ(SharedPrefix(a, aLength, b, bLength), plain)
              << aLength << " and " << bLength << " bytes, first difference at " << differ
              << (samePast ? "" : ", other bytes past the words");
          ASSERT_EQ(SharedPrefix(b, bLength, a, aLength), plain) << "either order";
        }
      }
    }
  }
}

}  // namespace
}  // namespace lexiform
