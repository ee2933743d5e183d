/*
 * Converts between code page 437 bytes and Unicode characters, and between characters and UTF-8
 * sequences. One table, indexed by the byte less 0x80, leads from byte to character; a copy of it,
 * sorted by character while compiling, leads back by binary search. Below 0x80 byte and character
 * are the same number, so neither table is consulted. The UTF-8 functions don't touch the tables
 * and keep no state between calls.
 */
#include "wordlist/code_page.h"

#include <algorithm>
#include <array>
#include <utility>

namespace lexiform {

namespace {

constexpr int kUpperHalf = 0x80;

// The characters of the bytes 0x80 to 0xFF.
constexpr std::array<char32_t, kUpperHalf> kUpperHalfCharacters = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 0x88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 0xC8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 0xD8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 0xE8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 0xF8
};

// The upper half by character, for the way back.
using CharacterByte = std::pair<char32_t, std::uint8_t>;
constexpr std::array<CharacterByte, kUpperHalf> SortedByCharacter() {
  // The characters of the table are all different, so ordering the pairs orders them by character
  // alone. The first pair put in is {0x00C7, 0x80}; after the sort {0x00A0, 0xFF} leads.
  std::array<CharacterByte, kUpperHalf> out{};
  for (int i = 0; i < kUpperHalf; ++i) {
    out[i] = {kUpperHalfCharacters[i], static_cast<std::uint8_t>(kUpperHalf + i)};
  }
  std::sort(out.begin(), out.end());
  return out;
}
constexpr std::array<CharacterByte, kUpperHalf> kByCharacter = SortedByCharacter();

constexpr std::uint8_t kContinuationMask = 0xC0;
constexpr std::uint8_t kContinuationBits = 0x80;
constexpr char32_t kLastCharacter = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t byte) {
  return byte < kUpperHalf ? byte : kUpperHalfCharacters[byte - kUpperHalf];
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t character) {
  if (character < kUpperHalf) return static_cast<std::uint8_t>(character);
  // With byte 0 the probe is not above the pair holding the same character, so the search stops on
  // that pair if there is one: 0x00E9 stops at {0x00E9, 0x82}. For a character not in the table it
  // stops at the next larger one or at the end, which the test below turns into nothing.
  auto found = std::lower_bound(kByCharacter.begin(), kByCharacter.end(),
                                CharacterByte{character, 0});
  if (found == kByCharacter.end() || found->first != character) return std::nullopt;
  return found->second;
}

// `character` is written only on success; when the result is 0 it keeps its former value.
int DecodeUtf8(const std::uint8_t* bytes, std::size_t count, char32_t& character) {
  const std::uint8_t lead = bytes[0];
  if (lead < 0x80) {
    character = lead;
    return 1;
  }
  int length;
  char32_t value;
  char32_t smallest;  // below it the form is overlong
  // The high bits of the lead byte give the length, the low bits start the value: 0xC3 0xA9 gives
  // 3, then 3 << 6 | 0x29 = 0xE9.
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  } else {
    // Continuation bytes (0x80 to 0xBF) and 0xF8 to 0xFF end up here.
    return 0;
  }
  // Must come before the loop, which would otherwise read past `count`.
  if (count < static_cast<std::size_t>(length)) return 0;
  for (int i = 1; i < length; ++i) {
    if ((bytes[i] & kContinuationMask) != kContinuationBits) return 0;
    value = value << 6 | (bytes[i] & 0x3F);
  }
  // 0xC0 0x80 gives 0, below the 0x80 its length calls for; 0xF4 0x90 0x80 0x80 gives 0x110000,
  // past the last character.
  if (value < smallest || value > kLastCharacter ||
      (value >= kFirstSurrogate && value <= kLastSurrogate)) {
    return 0;
  }
  character = value;
  return length;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | c >> 6));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // 0x20AC becomes 0xE2 0x82 0xAC: its top 4 bits, then twice 6 bits.
    out.push_back(static_cast<char>(0xE0 | c >> 12));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | c >> 18));
    out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace lexiform
