#include "dictionary/word_record.h"

#include <array>
#include <bit>
#include <cstring>

namespace lexiform {

namespace {

// How a letter group is recognised at a tail position: the four bytes from
// there, loaded as one number, masked to the group's length and compared
// with the group's letters. Entry 0 stands for no group and matches
// nothing, since no masked value is 1 under a mask of 0.
struct GroupCode {
  std::uint32_t Letters = 0;
  std::uint32_t Mask = 0;
  std::uint8_t Length = 0;
  std::uint8_t Token = 0;
};
using FourBytes = std::array<std::uint8_t, sizeof(std::uint32_t)>;
constexpr std::array<GroupCode, SuffixTokenCount + 1> GroupCodes() {
  std::array<GroupCode, SuffixTokenCount + 1> codes{};
  codes[0].Letters = 1;
  for (int k = 0; k < SuffixTokenCount; ++k) {
    FourBytes letters{};
    FourBytes mask{};
    for (int b = 0; b < SuffixTokens[k].Letters; ++b) {
      letters[b] = static_cast<std::uint8_t>(SuffixTokens[k].Suffix[b]);
      mask[b] = 0xFF;
    }
    // In memory order, as a load of the tail's bytes will see them.
    codes[k + 1] = {std::bit_cast<std::uint32_t>(letters), std::bit_cast<std::uint32_t>(mask),
                    SuffixTokens[k].Letters, SuffixTokens[k].Token};
  }
  return codes;
}
constexpr std::array<GroupCode, SuffixTokenCount + 1> kGroupCodes = GroupCodes();

// The letter group that can begin with each pair of bytes, indexed by the
// first byte plus 256 times the second, as its entry in kGroupCodes. Taking
// the raw bytes as the index spares the test that both are letters; of the
// 64 KiB only the few lines of letter pairs are read in practice. No two
// groups begin with the same two letters, so the first two letters of a
// tail position decide which group alone can begin there.
constexpr int kBytePairs = 256 * 256;
constexpr int BytePair(std::uint8_t first, std::uint8_t second) {
  return first | second << 8;
}
constexpr std::array<std::uint8_t, kBytePairs> GroupsByPair() {
  std::array<std::uint8_t, kBytePairs> groups{};
  for (int k = 0; k < SuffixTokenCount; ++k) {
    const char* letters = SuffixTokens[k].Suffix;
    std::uint8_t& entry = groups[BytePair(static_cast<std::uint8_t>(letters[0]),
                                          static_cast<std::uint8_t>(letters[1]))];
    if (entry != 0) throw "two letter groups begin with the same two letters";
    entry = static_cast<std::uint8_t>(k + 1);
  }
  return groups;
}
constexpr std::array<std::uint8_t, kBytePairs> kGroupsByPair = GroupsByPair();

// The letter group that begins at tail[i], or nullptr. The tail lies in a
// WordString, so the four bytes from any tail position can be read; bytes
// past the tail are never taken, since a group must end within `length`.
const GroupCode* GroupAt(const std::uint8_t* tail, int i, int length) {
  static_assert(MaxWordLength + sizeof(std::uint32_t) <= WordStringCapacity);
  const GroupCode& group = kGroupCodes[kGroupsByPair[BytePair(tail[i], tail[i + 1])]];
  std::uint32_t bytes;
  std::memcpy(&bytes, tail + i, sizeof bytes);
  // One test for both conditions; each alone is as good as a coin toss.
  bool match = ((bytes & group.Mask) == group.Letters) & (i + group.Length <= length);
  return match ? &group : nullptr;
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

bool IsLetter(std::uint8_t c) {
  return static_cast<std::uint8_t>(c - FirstIndexLetter) < IndexLetters;
}

// Appends the code of the tail bytes from `tail` on to `encoded` and
// returns how many it holds, or -1 when the tail holds a byte above
// AccentLast, which has no code. Suffixes are taken left to right wherever
// they begin; a letter equal to the plain letter just appended turns it
// into the doubled-letter code. Accented bytes are lowered as they are
// appended: a lowered byte is never a letter, so it never doubles.
//
// encoded[-1] must be readable and no letter: then the code before any
// position can be compared with its byte without testing for the start.
// Only a plain letter equals a letter, since a token, a doubled-letter
// code and a lowered accented byte are none; and the comparison comes
// first, as it nearly always fails.
int ScanTail(const std::uint8_t* tail, int length, std::uint8_t* encoded) {
  int n = 0;
  int i = 0;
  while (i < length) {
    std::uint8_t c = tail[i];
    if (const GroupCode* match = GroupAt(tail, i, length)) {
      encoded[n++] = match->Token;
      i += match->Length;
      continue;
    }
    if (c >= AccentFirst) {
      if (c > AccentLast) return -1;
      encoded[n++] = static_cast<std::uint8_t>(c - AccentShift);
    } else if (c == encoded[n - 1] && IsLetter(c)) {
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

  // A tail of at most 30 bytes codes to at most 30 bytes; they follow a
  // byte that is no letter, for ScanTail.
  constexpr std::uint8_t kNoLetter = 0;
  std::uint8_t codes[1 + WordStringCapacity];
  codes[0] = kNoLetter;
  std::uint8_t* encoded = codes + 1;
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
