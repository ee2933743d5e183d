// WordString: a length byte followed by room for 80 bytes of single-byte
// text. The compiler's words and the lines read from the word list are held
// in WordStrings; BufReadLine fills one through its raw bytes.
//
// This header is the contract; the vector body of the comparison, which
// the compiler makes for every line, is in word_string_inline.h, which it
// includes at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "buffile/byte_vector.h"

namespace lexiform {

inline constexpr std::uint8_t WordStringCapacity = 80;

struct WordString {
  // Bytes[0] is the length, Bytes[1..80] the text.
  std::uint8_t Bytes[1 + WordStringCapacity] = {};

  std::uint8_t Length() const { return Bytes[0]; }
  std::uint8_t* Text() { return Bytes + 1; }
  const std::uint8_t* Text() const { return Bytes + 1; }
  std::uint8_t& operator[](std::size_t i) { return Bytes[1 + i]; }
  std::uint8_t operator[](std::size_t i) const { return Bytes[1 + i]; }

  // Takes the text; a text longer than the capacity keeps its first 80 bytes.
  void Assign(const void* text, std::size_t length) {
    if (length > WordStringCapacity) length = WordStringCapacity;
    if (length != 0) std::memcpy(Bytes + 1, text, length);
    Bytes[0] = static_cast<std::uint8_t>(length);
  }
  void Assign(std::string_view text) { Assign(text.data(), text.size()); }
  void Assign(const WordString& other) { Assign(other.Text(), other.Length()); }

  // Takes a word of at most ShortWordMax bytes by one fixed-size copy; the
  // bytes after the first ShortWordMax keep their values.
  static constexpr int ShortWordMax = 2 * ByteVectorSize - 1;
  void AssignShort(const WordString& other) {
    std::memcpy(Bytes, other.Bytes, 1 + ShortWordMax);
  }

  std::string_view View() const {
    return {reinterpret_cast<const char*>(Bytes + 1), Bytes[0]};
  }
};

static_assert(sizeof(WordString) == 1 + WordStringCapacity);

// Equal means the same length and the same bytes.
inline bool operator==(const WordString& a, const WordString& b);

// The same, one byte after another: the plain form the vector comparison
// is held against.
bool EqualByteByByte(const WordString& a, const WordString& b);

}  // namespace lexiform

#include "buffile/word_string_inline.h"
