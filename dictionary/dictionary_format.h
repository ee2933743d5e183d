// The layout of a dictionary file and the byte values of its records.
//
// A dictionary file is the PairIndex (26 x 26 little-endian 32-bit file
// offsets) at offset 0, followed directly by one WordRecord per word. There
// is no signature, version, count or trailer. docs/dictionary-format.md
// describes the format for readers of such files.
#pragma once

#include <cstdint>

namespace lexiform {

// Letters that have a row and a column in the index.
inline constexpr std::uint8_t FirstIndexLetter = 'a';
inline constexpr std::uint8_t LastIndexLetter = 'z';
inline constexpr int IndexLetters = 26;
inline constexpr int PairIndexEntries = IndexLetters * IndexLetters;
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

}  // namespace lexiform
