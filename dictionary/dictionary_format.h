// The layout of a dictionary file and the byte values of its records.
//
// A dictionary file is the PairIndex (26 x 26 little-endian 32-bit file
// offsets) at offset 0, followed directly by one WordRecord per word. There
// is no signature, version, count or trailer. docs/dictionary-format.md
// describes the format for readers of such files.
#pragma once

#include <array>
#include <cstdint>

namespace lexiform {

// Letters that have a row and a column in the index.
inline constexpr std::uint8_t FirstIndexLetter = 'a';
inline constexpr std::uint8_t LastIndexLetter = 'z';
inline constexpr int IndexLetters = 26;
inline constexpr int PairIndexEntries = IndexLetters * IndexLetters;

// Whether `byte` is one of the letters a to z, which have a row and a column.
constexpr bool IsIndexLetter(std::uint8_t byte) {
  return static_cast<std::uint8_t>(byte - FirstIndexLetter) < IndexLetters;
}
inline constexpr int PairIndexEntrySize = 4;
// Bytes of the header, which is the PairIndex.
inline constexpr int PairIndexSize = PairIndexEntries * PairIndexEntrySize;
static_assert(PairIndexSize == 2704);
// The first record follows the header.
inline constexpr std::uint32_t FirstRecordOffset = PairIndexSize;

// Words are 1 to 30 bytes long.
inline constexpr std::uint8_t MinWordLength = 1;
inline constexpr std::uint8_t MaxWordLength = 30;

// First byte of a record: 0x80 and above a single-letter record (the
// word's byte OR 0x80), 0x21 a plural record, 0x00 to 0x1D the prefix
// length of a front-coded record.
inline constexpr std::uint8_t SingleLetterFlag = 0x80;
// A byte with the single-letter flag taken off.
inline constexpr std::uint8_t LowSevenBits = 0x7F;
inline constexpr std::uint8_t PluralRecord = 0x21;
inline constexpr std::uint8_t MaxPrefixLength = MaxWordLength - 1;
// The word whose one-byte record opens every dictionary.
inline constexpr std::uint8_t SeedWordLetter = 'a';
inline constexpr std::uint8_t SeedRecord = SeedWordLetter | SingleLetterFlag;

// The last byte of an encoded tail carries this bit; an empty tail is this
// byte alone.
inline constexpr std::uint8_t EndOfWordFlag = 0x80;

// Tail codes. A doubled letter x is stored as x - DoubledLetterBase; bytes
// from AccentFirst to AccentLast are stored lowered by AccentShift; a byte
// above AccentLast cannot be stored in a tail.
inline constexpr std::uint8_t DoubledLetterBase = 0x60;
inline constexpr std::uint8_t AccentFirst = 0x80;
inline constexpr std::uint8_t AccentLast = 0xA8;
inline constexpr std::uint8_t AccentShift = 0x50;

// One letter group and the byte that stands for it in a tail.
struct SuffixToken {
  const char* Suffix;
  std::uint8_t Letters;
  std::uint8_t Token;
};

// In the order the encoder tests them. No suffix begins another, so the
// order decides only the sequence of the tests.
inline constexpr SuffixToken SuffixTokens[] = {
    {"ed", 2, 0x22},  {"ing", 3, 0x23}, {"ent", 3, 0x24}, {"ion", 3, 0x25},
    {"able", 4, 0x5E}, {"ly", 2, 0x26}, {"er", 2, 0x2A},  {"at", 2, 0x2B},
    {"or", 2, 0x28},  {"ive", 3, 0x29},
};
inline constexpr int SuffixTokenCount = sizeof(SuffixTokens) / sizeof(SuffixTokens[0]);

// 676 little-endian 32-bit offsets in row order, exactly as in the file;
// 0 marks an entry that was never set.
struct PairIndex {
  std::array<std::uint8_t, PairIndexSize> Bytes{};

  static int EntryNumber(std::uint8_t row, std::uint8_t column) {
    return (row - FirstIndexLetter) * IndexLetters + (column - FirstIndexLetter);
  }
  // The file offset of the entry, which is its offset in the header.
  static std::uint32_t EntryOffset(std::uint8_t row, std::uint8_t column) {
    return static_cast<std::uint32_t>(EntryNumber(row, column) * PairIndexEntrySize);
  }
  std::uint32_t Get(std::uint8_t row, std::uint8_t column) const {
    const std::uint8_t* entry = Bytes.data() + EntryNumber(row, column) * PairIndexEntrySize;
    return static_cast<std::uint32_t>(entry[0]) | static_cast<std::uint32_t>(entry[1]) << 8 |
           static_cast<std::uint32_t>(entry[2]) << 16 | static_cast<std::uint32_t>(entry[3]) << 24;
  }
  void Set(std::uint8_t row, std::uint8_t column, std::uint32_t offset) {
    std::uint8_t* entry = Bytes.data() + EntryNumber(row, column) * PairIndexEntrySize;
    for (int i = 0; i < PairIndexEntrySize; ++i) entry[i] = static_cast<std::uint8_t>(offset >> (8 * i));
  }
};

}  // namespace lexiform
