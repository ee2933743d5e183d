/*
 * Decides whether a word survives being stored after a given previous word, and if not, which byte
 * is to blame and what it would turn into. One test looks for bytes that have no code in the part
 * not shared with the previous word; the other looks at the whole word for bytes that read back
 * differently. CheckKeptWord runs both and reports the earlier fault. Nothing is kept between
 * calls, so a verdict depends on the two words alone.
 */
#include "dictionary/storable_word.h"

#include <array>
#include <cstring>

#include "dictionary/dictionary_format.h"
#include "dictionary/single_letter_record.h"

namespace lexiform {

namespace {

constexpr std::uint8_t kFirstDoubledCode = 'a' - DoubledLetterBase;
constexpr std::uint8_t kLastDoubledCode = 'z' - DoubledLetterBase;

ReadBack Fault(ReadBackFault fault, std::size_t at, std::uint8_t byte) {
  ReadBack out;
  out.Fault = fault;
  out.At = static_cast<std::uint8_t>(at);
  out.Byte = byte;
  return out;
}

// The count is not checked here: it must not exceed MaxReadBackBytes, the room in ReadsAs.
void ReadsAs(ReadBack& out, const void* bytes, std::size_t count) {
  std::memcpy(out.ReadsAs, bytes, count);
  out.ReadsAsLength = static_cast<std::uint8_t>(count);
}

const SuffixToken* TokenOf(std::uint8_t byte) {
  for (const SuffixToken& token : SuffixTokens) {
    if (token.Token == byte) return &token;
  }
  return nullptr;
}

// Bytes that read back as themselves wherever they stand but first: the
// plain word bytes, and every byte from 0x80 on (whether it has a code is
// the storable rule's question, not this one's). Nearly every word holds
// only these, and is told at one look a byte.
constexpr std::array<bool, 256> kPlainBytes = [] {
  std::array<bool, 256> plain{};
  for (int byte = 0; byte < 256; ++byte) {
    plain[byte] = byte >= 0x80 || IsPlainWordByte(static_cast<std::uint8_t>(byte));
  }
  return plain;
}();

bool PlainWord(const std::uint8_t* word, std::size_t length) {
  // A first byte above AccentLast may read back as another, so such a word takes the full loop.
  // Reading word[0] requires at least one byte.
  bool plain = word[0] <= AccentLast;
  for (std::size_t i = 0; i < length; ++i) plain &= kPlainBytes[word[i]];
  return plain;
}

}  // namespace

int UnstorableByteAt(const std::uint8_t* word, std::size_t length,
                     const std::uint8_t* previous, std::size_t previousLength) {
  if (length <= 1) return StorableRecord;
  std::size_t shared = 0;
  while (shared < length && shared < previousLength && word[shared] == previous[shared]) ++shared;
  // Shared bytes are stored as a count and need no code: 0xE1 followed by "a" passes after the
  // one-letter word 0xE1, but fails at 0 after "b".
  for (std::size_t i = shared; i < length; ++i) {
    if (word[i] > AccentLast) return static_cast<int>(i);
  }
  return StorableRecord;
}

ReadBack FirstByteNotReadBack(const std::uint8_t* word, std::size_t length) {
  if (length == 1) {
    const std::uint8_t byte = word[0];
    const std::uint8_t read = LetterOfSingleRecord(byte | SingleLetterFlag);
    if (byte < FirstTextByte || byte == DeleteByte) {
      ReadBack out = Fault(ReadBackFault::ControlByte, 0, byte);
      // TAB becomes record 0x89 and reads as 0x89; 0x7F becomes 0xFF and reads as itself, so
      // ReadsAs stays empty.
      if (read != byte) ReadsAs(out, &read, 1);
      return out;
    }
    if (read == byte) return {};
    ReadBack out = Fault(ReadBackFault::SharedRecordByte, 0, byte);
    ReadsAs(out, &read, 1);
    return out;
  }
  if (PlainWord(word, length)) return {};
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t byte = word[i];
    if (byte < FirstTextByte || byte == DeleteByte) {
      ReadBack out = Fault(ReadBackFault::ControlByte, i, byte);
      if (byte >= kFirstDoubledCode && byte <= kLastDoubledCode) {
        const std::uint8_t letter = static_cast<std::uint8_t>(byte + DoubledLetterBase);
        const std::uint8_t doubled[] = {letter, letter};
        ReadsAs(out, doubled, sizeof doubled);
      }
      return out;
    }
    if (const SuffixToken* token = TokenOf(byte)) {
      ReadBack out = Fault(ReadBackFault::TokenSign, i, byte);
      ReadsAs(out, token->Suffix, token->Letters);
      return out;
    }
    // Further on, such a byte is left to UnstorableByteAt. Here 0xE1 reads as "a" and is a fault,
    // while 0xC1 comes back unchanged and the loop goes on.
    if (i == 0 && byte > AccentLast) {
      const std::uint8_t read = LetterOfSingleRecord(byte);
      if (read != byte) {
        ReadBack out = Fault(ReadBackFault::SharedRecordByte, 0, byte);
        ReadsAs(out, &read, 1);
        return out;
      }
    }
  }
  return {};
}

KeptWord CheckKeptWord(const std::uint8_t* word, std::size_t length,
                       const std::uint8_t* previous, std::size_t previousLength) {
  KeptWord out;
  out.At = UnstorableByteAt(word, length, previous, previousLength);
  out.Why = FirstByteNotReadBack(word, length);
  // Ok() must be asked first, since At is 0 when there is no fault and would pass for position 0.
  if (out.At != StorableRecord && (out.Why.Ok() || out.At <= out.Why.At)) {
    out.Kept = false;
    out.NoCode = true;
    out.Why = {};
    return out;
  }
  if (!out.Why.Ok()) {
    out.Kept = false;
    out.At = out.Why.At;
  }
  return out;
}

}  // namespace lexiform
