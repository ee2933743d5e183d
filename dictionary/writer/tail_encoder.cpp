#include "dictionary/writer/tail_encoder.h"

#include <bit>
#include <cstring>
#include <utility>

namespace lexiform {

using tail_table::ShortTailEntries;
using tail_table::ShortTailIndex;
using tail_table::ShortTailMax;

namespace {

namespace bv = byte_vector;

// The place of a letter in the alphabet; IndexLetters or more for a byte
// that is no letter a to z.
constexpr unsigned LetterPlace(std::uint8_t c) {
  return static_cast<std::uint8_t>(c - FirstIndexLetter);
}

// Tails of three letters a to z, the most frequent of the longer tails,
// are looked up in a table. An entry holds the code's bytes from its low
// byte on and the code's length in its high byte.
constexpr int ThreeLetters = 3;
constexpr int ThreeLetterEntries = IndexLetters * IndexLetters * IndexLetters;
constexpr int ThreeLetterLengthShift = 24;

// Flags the last code, or makes the code of an empty tail.
constexpr int FinishCode(std::uint8_t* out, int n) {
  if (n == 0) {
    out[n++] = EndOfWordFlag;
  } else {
    out[n - 1] |= EndOfWordFlag;
  }
  return n;
}

// --- All positions at once ------------------------------------------------

// The tail, its bytes past the end cleared, shifted down by 0 to 3 bytes:
// byte k of At[b] is tail byte k + b, so a group's letters are compared at
// every position by one comparison per letter. A cleared byte is no
// letter, so no group and no pair of letters reaches past the tail.
struct TailVectors {
  static constexpr int kLongestGroup = 4;
  ByteVector At[kLongestGroup];

  explicit TailVectors(ByteVector tail)
      : At{tail, bv::ShiftDown<1>(tail), bv::ShiftDown<2>(tail), bv::ShiftDown<3>(tail)} {}
};

constexpr int kShortestGroup = 2;

// 0xFF at every position where group K begins.
template <int K>
ByteVector GroupMatch(const TailVectors& v) {
  constexpr SuffixToken group = SuffixTokens[K];
  static_assert(group.Letters >= kShortestGroup && group.Letters <= TailVectors::kLongestGroup);
  ByteVector match = bv::Equal(v.At[0], bv::Splat(static_cast<std::uint8_t>(group.Suffix[0])));
  for (int b = 1; b < group.Letters; ++b) {
    match = bv::And(match, bv::Equal(v.At[b], bv::Splat(static_cast<std::uint8_t>(group.Suffix[b]))));
  }
  return match;
}

// The match of every group, each computed once: whether any group begins
// decides whether a tail needs more than a copy, and a tail that does
// takes the groups' tokens from the same matches.
struct GroupMatches {
  ByteVector Of[SuffixTokenCount];
};

template <std::size_t... K>
GroupMatches MatchGroups(const TailVectors& v, std::index_sequence<K...>) {
  return GroupMatches{{GroupMatch<static_cast<int>(K)>(v)...}};
}

// Where any group begins: most tails have none, and need no more.
template <std::size_t... K>
std::uint32_t AnyGroupStarts(const GroupMatches& m, std::index_sequence<K...>) {
  ByteVector any = bv::Splat(0);
  ((any = bv::Or(any, m.Of[K])), ...);
  return bv::HighBits(any);
}

// Where each group begins, for a tail that has some.
struct GroupStarts {
  std::uint32_t ThreeLetters = 0;
  std::uint32_t FourLetters = 0;
  ByteVector Tokens;  // at a start, the token of its group
};

template <int K>
void AddGroup(const GroupMatches& m, GroupStarts& starts) {
  constexpr SuffixToken group = SuffixTokens[K];
  const ByteVector match = m.Of[K];
  if constexpr (group.Letters == 3) starts.ThreeLetters |= bv::HighBits(match);
  if constexpr (group.Letters == 4) starts.FourLetters |= bv::HighBits(match);
  // No two groups begin with the same letters, so at most one matches at
  // any position and the tokens can be merged.
  starts.Tokens = bv::Or(starts.Tokens, bv::And(match, bv::Splat(group.Token)));
}

template <std::size_t... K>
GroupStarts FindGroups(const GroupMatches& m, std::index_sequence<K...>) {
  GroupStarts starts;
  starts.Tokens = bv::Splat(0);
  (AddGroup<static_cast<int>(K)>(m, starts), ...);
  return starts;
}

// The code of a tail with groups, pairs or accented bytes. Each event is
// a group start or the second of two equal letters; the bytes before it
// are plain. A group covers the events inside it.
int CodeEvents(const std::uint8_t* tail, int length, const TailVectors& v,
               const GroupMatches& matches, std::uint32_t groupStarts, std::uint32_t seconds,
               std::uint32_t accented, std::uint8_t* out) {
  const GroupStarts groups = FindGroups(matches, std::make_index_sequence<SuffixTokenCount>{});
  std::uint8_t tokens[ByteVectorSize];
  bv::Store(tokens, groups.Tokens);
  // The bytes that stand for themselves, accented bytes lowered, and room
  // for a vector load from any position.
  std::uint8_t plain[2 * ByteVectorSize] = {};
  const ByteVector bytes = v.At[0];
  bv::Store(plain, accented == 0 ? bytes
                                 : bv::Subtract(bytes, bv::And(bv::GreaterSigned(bv::Splat(0), bytes),
                                                               bv::Splat(AccentShift))));
  std::uint32_t events = groupStarts | seconds;
  int i = 0;
  int n = 0;
  while (events != 0) {
    const int e = std::countr_zero(events);
    bv::Store(out + n, bv::Load(plain + i));
    n += e - i;
    if ((groupStarts >> e & 1) != 0) {
      out[n++] = tokens[e];
      i = e + kShortestGroup + static_cast<int>(groups.ThreeLetters >> e & 1) +
          2 * static_cast<int>(groups.FourLetters >> e & 1);
    } else if (e > i) {
      // The letter before was just coded plain: it becomes the pair.
      out[n - 1] = static_cast<std::uint8_t>(tail[e] - DoubledLetterBase);
      i = e + 1;
    } else {
      // The letter before was coded already, in a group or a pair: this
      // one stands for itself.
      events &= events - 1;
      continue;
    }
    events &= ~LowBits(i);
  }
  bv::Store(out + n, bv::Load(plain + i));
  n += length - i;
  return FinishCode(out, n);
}

// A byte of a tail standing for itself: lowered when accented.
constexpr std::uint8_t PlainCode(int c) {
  return static_cast<std::uint8_t>(c >= AccentFirst ? c - AccentShift : c);
}

// The rules one byte after another; evaluated at compile time for the
// table of three-letter tails too.
constexpr bool StartsWith(const std::uint8_t* bytes, const SuffixToken& group) {
  for (int k = 0; k < group.Letters; ++k) {
    if (bytes[k] != static_cast<std::uint8_t>(group.Suffix[k])) return false;
  }
  return true;
}

constexpr int CodeByRules(const std::uint8_t* tail, int length, std::uint8_t* out) {
  int n = 0;
  int i = 0;
  while (i < length) {
    int group = 0;
    while (group < SuffixTokenCount &&
           !(i + SuffixTokens[group].Letters <= length && StartsWith(tail + i, SuffixTokens[group]))) {
      ++group;
    }
    if (group < SuffixTokenCount) {
      out[n++] = SuffixTokens[group].Token;
      i += SuffixTokens[group].Letters;
      continue;
    }
    const std::uint8_t c = tail[i];
    if (c >= AccentFirst) {
      if (c > AccentLast) return -1;
      out[n++] = static_cast<std::uint8_t>(c - AccentShift);
    } else if (n > 0 && c == out[n - 1] && IsIndexLetter(c)) {
      // Only a plain letter equals a letter: a token, a doubled-letter code
      // and a lowered accented byte are none.
      out[n - 1] = static_cast<std::uint8_t>(c - DoubledLetterBase);
    } else {
      out[n++] = c;
    }
    ++i;
  }
  return FinishCode(out, n);
}

}  // namespace

// By the rules of CodeTailByteByByte: a two-letter group, else each byte
// standing for itself, the second turning a plain letter equal to it into
// the doubled-letter code. Filled at compile time, the groups last.
constinit const std::array<std::uint16_t, ShortTailEntries> tail_table::ShortTailCodes = [] {
  std::array<std::uint16_t, ShortTailEntries> codes{};
  for (int first = 0; first <= AccentLast; ++first) {
    const std::uint8_t single[ShortTailMax] = {static_cast<std::uint8_t>(first), 0};
    codes[ShortTailIndex(single, 1)] = PlainCode(first) | EndOfWordFlag;
    for (int second = 0; second <= AccentLast; ++second) {
      const std::uint8_t pair[ShortTailMax] = {static_cast<std::uint8_t>(first),
                                               static_cast<std::uint8_t>(second)};
      const bool doubled = first == second && IsIndexLetter(first);
      codes[ShortTailIndex(pair, 2)] = static_cast<std::uint16_t>(
          doubled ? (first - DoubledLetterBase) | EndOfWordFlag
                  : PlainCode(first) | (PlainCode(second) | EndOfWordFlag) << 8);
    }
  }
  for (const SuffixToken& group : SuffixTokens) {
    if (group.Letters != ShortTailMax) continue;
    const std::uint8_t pair[ShortTailMax] = {static_cast<std::uint8_t>(group.Suffix[0]),
                                             static_cast<std::uint8_t>(group.Suffix[1])};
    codes[ShortTailIndex(pair, 2)] = group.Token | EndOfWordFlag;
  }
  const std::uint8_t none[ShortTailMax] = {0, 0};
  codes[ShortTailIndex(none, 0)] = EndOfWordFlag;
  return codes;
}();

namespace {

// Every tail of three letters a to z, by the rules.
constinit const std::array<std::uint32_t, ThreeLetterEntries> kThreeLetterCodes = [] {
  std::array<std::uint32_t, ThreeLetterEntries> codes{};
  for (int entry = 0; entry < ThreeLetterEntries; ++entry) {
    const std::uint8_t tail[ThreeLetters] = {
        static_cast<std::uint8_t>(FirstIndexLetter + entry / (IndexLetters * IndexLetters)),
        static_cast<std::uint8_t>(FirstIndexLetter + entry / IndexLetters % IndexLetters),
        static_cast<std::uint8_t>(FirstIndexLetter + entry % IndexLetters)};
    std::uint8_t code[ThreeLetters] = {};
    const int n = CodeByRules(tail, ThreeLetters, code);
    std::uint32_t packed = static_cast<std::uint32_t>(n) << ThreeLetterLengthShift;
    for (int k = 0; k < n; ++k) packed |= static_cast<std::uint32_t>(code[k]) << 8 * k;
    codes[entry] = packed;
  }
  return codes;
}();

// The letter group that begins with each pair of letters a to z, if any:
// no two groups begin with the same two letters. Letters is 0 for a pair
// that begins none; Rest holds the group's letters after the pair.
struct PairGroup {
  std::uint8_t Token = 0;
  std::uint8_t Letters = 0;
  std::uint8_t Rest[2] = {};
};
constexpr int kPairs = IndexLetters * IndexLetters;
constexpr int PairPlace(std::uint8_t first, std::uint8_t second) {
  return static_cast<int>(LetterPlace(first) * IndexLetters + LetterPlace(second));
}
constinit const std::array<PairGroup, kPairs> kPairGroups = [] {
  std::array<PairGroup, kPairs> groups{};
  for (const SuffixToken& group : SuffixTokens) {
    PairGroup& entry = groups[PairPlace(static_cast<std::uint8_t>(group.Suffix[0]),
                                        static_cast<std::uint8_t>(group.Suffix[1]))];
    entry.Token = group.Token;
    entry.Letters = static_cast<std::uint8_t>(group.Letters);
    for (int k = 2; k < group.Letters; ++k) {
      entry.Rest[k - 2] = static_cast<std::uint8_t>(group.Suffix[k]);
    }
  }
  return groups;
}();

// Tails of letters up to this long are coded by CodeLetters. It takes a
// step, with branches on the letters, for every letter past the third;
// past four letters those steps cost more than the vector coder's fixed
// work.
constexpr int kLettersByTables = 4;

bool AllLetters(const std::uint8_t* tail, int length) {
  for (int k = 0; k < length; ++k) {
    if (!IsIndexLetter(tail[k])) return false;
  }
  return true;
}

// Whether the group beginning with `letters` (at least two of them, `room`
// in all) is there whole.
bool GroupFits(const PairGroup& group, const std::uint8_t* letters, int room) {
  if (group.Letters == 0 || group.Letters > room) return false;
  for (int k = 2; k < group.Letters; ++k) {
    if (letters[k] != group.Rest[k - 2]) return false;
  }
  return true;
}

int CodeOfThreeLetters(const std::uint8_t* tail, std::uint8_t* out) {
  const unsigned entry =
      (LetterPlace(tail[0]) * IndexLetters + LetterPlace(tail[1])) * IndexLetters +
      LetterPlace(tail[2]);
  const std::uint32_t code = kThreeLetterCodes[entry];
  out[0] = static_cast<std::uint8_t>(code);
  out[1] = static_cast<std::uint8_t>(code >> 8);
  out[2] = static_cast<std::uint8_t>(code >> 16);
  return static_cast<int>(code >> ThreeLetterLengthShift);
}

// A tail of letters a to z, four of them or more, coded one step at a
// time by the tables until the last three or fewer are a tail the tables
// hold. Each step codes the first letters: a group there becomes its
// token; a second letter equal to the first, where no group begins at the
// second, makes the doubled-letter code of both; else the first letter
// stands for itself. What follows a step is coded as a tail of its own,
// which is what the rules make of it: a token or a doubled-letter code is
// no letter that the next one could double, and a plain letter is never
// followed by its equal unless a group begins there.
int CodeLetters(const std::uint8_t* tail, int length, std::uint8_t* out) {
  int n = 0;
  while (length > ThreeLetters) {
    const PairGroup& group = kPairGroups[PairPlace(tail[0], tail[1])];
    if (GroupFits(group, tail, length)) {
      out[n++] = group.Token;
      tail += group.Letters;
      length -= group.Letters;
    } else if (tail[1] == tail[0] &&
               !GroupFits(kPairGroups[PairPlace(tail[1], tail[2])], tail + 1, length - 1)) {
      out[n++] = static_cast<std::uint8_t>(tail[0] - DoubledLetterBase);
      tail += 2;
      length -= 2;
    } else {
      out[n++] = tail[0];
      ++tail;
      --length;
    }
  }
  switch (length) {
    case 3: return n + CodeOfThreeLetters(tail, out + n);
    case 2: return n + CodeTail(tail, ShortTailMax, out + n);
    case 1: out[n] = tail[0] | EndOfWordFlag; return n + 1;
    default: out[n - 1] |= EndOfWordFlag; return n;
  }
}

}  // namespace

int tail_table::CodeLongerTail(const std::uint8_t* tail, int length, std::uint8_t* out) {
  if (length <= kLettersByTables && AllLetters(tail, length)) {
    return length == ThreeLetters ? CodeOfThreeLetters(tail, out) : CodeLetters(tail, length, out);
  }
  if (length > ByteVectorSize) return CodeTailByteByByte(tail, length, out);
  static_assert(ByteVectorSize <= TailReadBeyond);

  const ByteVector bytes = bv::And(bv::Load(tail), BytesBelow(length));
  // Accented bytes have bit 7 set; taken as signed, those above AccentLast
  // are the ones greater than it.
  const std::uint32_t accented = bv::HighBits(bytes);
  if ((bv::HighBits(bv::GreaterSigned(bytes, bv::Splat(AccentLast))) & accented) != 0) return -1;

  const TailVectors v(bytes);
  const GroupMatches matches = MatchGroups(v, std::make_index_sequence<SuffixTokenCount>{});
  const std::uint32_t groupStarts =
      AnyGroupStarts(matches, std::make_index_sequence<SuffixTokenCount>{});
  // Bit k: bytes k - 1 and k are the same letter.
  const ByteVector letter = bv::And(bv::GreaterSigned(bytes, bv::Splat(FirstIndexLetter - 1)),
                                    bv::GreaterSigned(bv::Splat(LastIndexLetter + 1), bytes));
  const std::uint32_t seconds = bv::HighBits(bv::And(bv::Equal(bytes, v.At[1]), letter)) << 1;

  if ((groupStarts | seconds | accented) == 0) {
    bv::Store(out, bytes);
    return FinishCode(out, length);
  }
  return CodeEvents(tail, length, v, matches, groupStarts, seconds, accented, out);
}

int CodeTailByteByByte(const std::uint8_t* tail, int length, std::uint8_t* out) {
  return CodeByRules(tail, length, out);
}

}  // namespace lexiform
