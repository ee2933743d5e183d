// Whether the record of a word can be written after the word before it:
// the one rule that the record encoder enforces by stopping and that the
// tools preparing or checking a list for it apply beforehand.
//
// A one-letter word is stored whole in its record byte, so it always can.
// A longer word is stored as the bytes it shares with the previous word
// (compared byte for byte) and its coded rest; a byte above AccentLast
// has no code, so the record cannot be written when the rest holds one.
// A plural's rest is "s", which always has a code.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lexiform {

// Returned by UnstorableByteAt for a word whose record can be written.
inline constexpr int StorableRecord = -1;

// The position in `word` (`length` bytes, 1 to 30, lowered) of the first
// byte its record cannot hold when it follows `previous`, or
// StorableRecord.
int UnstorableByteAt(const std::uint8_t* word, std::size_t length,
                     const std::uint8_t* previous, std::size_t previousLength);

}  // namespace lexiform
