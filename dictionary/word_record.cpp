#include "dictionary/word_record.h"

#include <array>
#include <bit>
#include <cstring>

namespace lexiform {

namespace {

// The letter group that begins with each pair of letters a to z, as its
// number in SuffixTokens plus one, 0 for none. No two groups begin with the
// same two letters, so the first two letters of a tail position decide
// which group alone can begin there.
constexpr int PairCount = IndexLetters * IndexLetters;
constexpr int PairNumber(std::uint8_t first, std::uint8_t second) {
  return (first - 'a') * IndexLetters + (second - 'a');
}
constexpr std::array<std::uint8_t, PairCount> GroupsByPair() {
  std::array<std::uint8_t, PairCount> groups{};
  for (int k = 0; k < SuffixTokenCount; ++k) {
    const char* letters = SuffixTokens[k].Suffix;
    std::uint8_t& entry = groups[PairNumber(static_cast<std::uint8_t>(letters[0]),
                                            static_cast<std::uint8_t>(letters[1]))];
    if (entry != 0) throw "two letter groups begin with the same two letters";
    entry = static_cast<std::uint8_t>(k + 1);
  }
  return groups;
}
constexpr std::array<std::uint8_t, PairCount> kGroupsByPair = GroupsByPair();

bool IsIndexLetter(std::uint8_t c) {
  return static_cast<std::uint8_t>(c - FirstIndexLetter) < IndexLetters;
}

// The letter group that begins at tail[i], or nullptr. The tail lies in a
// WordString, so the byte after its last one can be read; it is never
// taken, since a group must end within `length`.
const SuffixToken* GroupAt(const std::uint8_t* tail, int i, int length) {
  std::uint8_t first = tail[i];
  std::uint8_t second = tail[i + 1];
  if (!IsIndexLetter(first) || !IsIndexLetter(second)) return nullptr;
  std::uint8_t number = kGroupsByPair[PairNumber(first, second)];
  if (number == 0) return nullptr;
  const SuffixToken& group = SuffixTokens[number - 1];
  if (i + group.Letters > length) return nullptr;
  for (int k = 2; k < group.Letters; ++k) {
    if (tail[i + k] != static_cast<std::uint8_t>(group.Suffix[k])) return nullptr;
  }
  return &group;
}

// Number of leading bytes that `a` and `b` share, at most `limit`. Eight
// bytes are compared at a time: both strings have room for 80 bytes, well
// past the longest word and the eight bytes beyond it.
std::uint8_t SharedPrefix(const std::uint8_t* a, const std::uint8_t* b,
                          std::uint8_t limit) {
  static_assert(MaxWordLength + sizeof(std::uint64_t) <= WordStringCapacity);
  int n = 0;
  if constexpr (std::endian::native == std::endian::little) {
    while (n < limit) {
      std::uint64_t x;
      std::uint64_t y;
      std::memcpy(&x, a + n, sizeof x);
      std::memcpy(&y, b + n, sizeof y);
      if (x != y) {
        n += std::countr_zero(x ^ y) / 8;
        break;
      }
      n += static_cast<int>(sizeof x);
    }
  } else {
    while (n < limit && a[n] == b[n]) ++n;
  }
  return static_cast<std::uint8_t>(n < limit ? n : limit);
}

// Appends the code of the tail bytes from `tail` on to `encoded` and
// returns how many it holds, or -1 when the tail holds a byte above
// AccentLast, which has no code. Suffixes are taken left to right wherever
// they begin; a letter equal to the plain letter just appended turns it
// into the doubled-letter code. Accented bytes are lowered as they are
// appended: a lowered byte is never a letter, so it never doubles.
int ScanTail(const std::uint8_t* tail, int length, std::uint8_t* encoded) {
  int n = 0;
  int i = 0;
  while (i < length) {
    std::uint8_t c = tail[i];
    if (const SuffixToken* match = GroupAt(tail, i, length)) {
      encoded[n++] = match->Token;
      i += match->Letters;
      continue;
    }
    if (c >= AccentFirst) {
      if (c > AccentLast) return -1;
      encoded[n++] = static_cast<std::uint8_t>(c - AccentShift);
    } else if (c >= 'a' && c <= 'z' && n > 0 && encoded[n - 1] == c) {
      encoded[n - 1] = static_cast<std::uint8_t>(c - DoubledLetterBase);
    } else {
      encoded[n++] = c;
    }
    ++i;
  }
  return n;
}

}  // namespace

RecordResult EncodeWordRecord(const WordString& CurWord, std::uint8_t CurLength,
                              WordString& PrevWord, std::uint8_t PrevLength,
                              FileBlock* OutputFile, Status& LastWriteStatus) {
  if (CurLength == 1) {
    PrevWord.Assign(CurWord);
    std::uint8_t record = CurWord[0] | SingleLetterFlag;
    LastWriteStatus = BufWrite(OutputFile, &record, 1, 0);
    return RecordResult::NotCounted;
  }

  std::uint8_t prefixLength = SharedPrefix(
      PrevWord.Text(), CurWord.Text(),
      PrevWord.Length() < CurLength ? PrevWord.Length() : CurLength);
  PrevWord = CurWord;
  const std::uint8_t* tail = CurWord.Text() + prefixLength;
  int tailLength = CurLength - prefixLength;

  if (tailLength == 1 && tail[0] == 's' && CurLength == PrevLength + 1) {
    std::uint8_t record = PluralRecord;
    LastWriteStatus = BufWrite(OutputFile, &record, 1, 0);
    return RecordResult::Counted;
  }

  LastWriteStatus = BufWrite(OutputFile, &prefixLength, 1, 0);
  // A tail written after a lost prefix byte would be read as another word.
  if (LastWriteStatus != 0) return RecordResult::Counted;

  // A tail of at most 30 bytes codes to at most 30 bytes.
  std::uint8_t encoded[WordStringCapacity];
  int n = ScanTail(tail, tailLength, encoded);
  if (n < 0) return RecordResult::InvalidCharacter;
  if (n == 0) {
    encoded[n++] = EndOfWordFlag;
  } else {
    encoded[n - 1] |= EndOfWordFlag;
  }
  LastWriteStatus = BufWrite(OutputFile, encoded, static_cast<std::uint16_t>(n), 0);
  return RecordResult::Counted;
}

}  // namespace lexiform
