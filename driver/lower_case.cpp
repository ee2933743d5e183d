#include "driver/lower_case.h"

#include <bit>
#include <cstring>

namespace lexiform {

namespace {

constexpr std::uint8_t kCaseOffset = 'a' - 'A';
constexpr std::uint64_t kEveryByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x80 * kEveryByte;
constexpr std::uint64_t kLowSeven = 0x7F * kEveryByte;
// Added to the low seven bits of each byte: the high bit of the sum is set
// from 'A' on, and from just past 'Z' on.
constexpr std::uint64_t kFromA = (0x80 - 'A') * kEveryByte;
constexpr std::uint64_t kPastZ = (0x80 - 'Z' - 1) * kEveryByte;
constexpr int kChunk = sizeof(std::uint64_t);
// The eight bytes past a word of up to 80 bytes stay inside the string.
static_assert(WordStringCapacity % kChunk == 0);

// Lowers the bytes of `chunk` that `keep` selects (their high bits), eight
// at a time: no sum carries into the next byte, since each adds at most
// 0x7F and 0x3F.
std::uint64_t LowerChunk(std::uint64_t chunk, std::uint64_t keep) {
  std::uint64_t low = chunk & kLowSeven;
  std::uint64_t upper = ((low + kFromA) ^ (low + kPastZ)) & ~chunk & kHighBits & keep;
  static_assert(kCaseOffset == kHighBits / kEveryByte >> 2);
  return chunk | upper >> 2;
}

void LowerChunkAt(std::uint8_t* text, std::uint64_t keep) {
  std::uint64_t chunk;
  std::memcpy(&chunk, text, kChunk);
  chunk = LowerChunk(chunk, keep);
  std::memcpy(text, &chunk, kChunk);
}

}  // namespace

void LowerCaseAsciiLong(WordString& Word) {
  // Eight bytes at a time and without a branch on any byte, whose outcome
  // no predictor could guess. Bytes past the word are left as they are.
  const int length = Word.Length();
  std::uint8_t* text = Word.Text();
  if constexpr (std::endian::native == std::endian::little) {
    int i = 0;
    for (; i + kChunk <= length; i += kChunk) LowerChunkAt(text + i, kHighBits);
    // The last bytes of the word, fewer than eight, and not those after it.
    if (i < length) {
      LowerChunkAt(text + i, kHighBits & ((std::uint64_t{1} << 8 * (length - i)) - 1));
    }
  } else {
    for (int i = 0; i < length; ++i) {
      if (text[i] >= 'A' && text[i] <= 'Z') {
        text[i] = static_cast<std::uint8_t>(text[i] + kCaseOffset);
      }
    }
  }
}

}  // namespace lexiform
