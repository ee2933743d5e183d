/*
 * Turns a word into its record, coded against the word before it, and appends it to the output
 * block. EncodeWordRecord takes the shared prefix, replaces the previous word and hands over to
 * EncodeRecordAfter, which a caller keeping its own previous word can use directly. The record is
 * built inside the buffer when BufReserve gives room; otherwise it goes out in one or two BufWrite
 * calls.
 */
#include "dictionary/writer/word_record.h"

#include <bit>

#include "buffile/byte_vector.h"
#include "dictionary/writer/shared_prefix.h"
#include "dictionary/writer/tail_encoder.h"

namespace lexiform {

static_assert(MaxWordLength <= WordString::ShortWordMax);
// The tail coder may load this far past the start of a tail that follows the longest prefix.
static_assert(MaxPrefixLength + TailReadBeyond <= WordStringCapacity);

std::uint8_t SharedPrefix(const WordString& a, int aLength, const WordString& b, int bLength) {
  namespace bv = byte_vector;
  std::uint32_t same = EqualBits(bv::Load(a.Text()), bv::Load(b.Text()));
  if (aLength > ByteVectorSize && bLength > ByteVectorSize) {
    same |= EqualBits(bv::Load(a.Text() + ByteVectorSize), bv::Load(b.Text() + ByteVectorSize))
            << ByteVectorSize;
  }
  // Only the bytes of both words: the bit of the shorter length stops the
  // count there.
  const int shorter = aLength < bLength ? aLength : bLength;
  // For "car" and "cart" bit 3 is set, so the result is 3 even if the byte after "car" happens to
  // match the "t".
  return static_cast<std::uint8_t>(std::countr_zero(~same | std::uint32_t{1} << shorter));
}

std::uint8_t SharedPrefixByteByByte(const WordString& a, int aLength, const WordString& b,
                                    int bLength) {
  int n = 0;
  while (n < aLength && n < bLength && a[n] == b[n]) ++n;
  return static_cast<std::uint8_t>(n);
}

RecordResult EncodeWordRecord(const WordString& CurWord, std::uint8_t CurLength,
                              WordString& PrevWord, std::uint8_t PrevLength,
                              FileBlock* OutputFile, Status& LastWriteStatus) {
  std::uint8_t size = 0;
  if (CurLength == 1) {
    PrevWord.Assign(CurWord);
    return EncodeRecordAfter(CurWord, CurLength, 0, PrevLength, OutputFile, LastWriteStatus, size);
  }
  const std::uint8_t shared = SharedPrefix(PrevWord, PrevWord.Length(), CurWord, CurLength);
  // Must follow SharedPrefix, which still needs the old word. PrevLength is a copy, so the caller
  // updates its own length.
  PrevWord.AssignShort(CurWord);
  return EncodeRecordAfter(CurWord, CurLength, shared, PrevLength, OutputFile, LastWriteStatus,
                           size);
}

RecordResult EncodeRecordAfter(const WordString& CurWord, std::uint8_t CurLength,
                               std::uint8_t Shared, std::uint8_t PrevLength,
                               FileBlock* OutputFile, Status& LastWriteStatus,
                               std::uint8_t& RecordSize) {
  if (CurLength == 1) {
    std::uint8_t record = CurWord[0] | SingleLetterFlag;
    LastWriteStatus = BufWrite(OutputFile, &record, 1, 0);
    RecordSize = 1;
    return RecordResult::NotCounted;
  }
  std::uint8_t prefixLength = Shared;
  const std::uint8_t* tail = CurWord.Text() + prefixLength;
  int tailLength = CurLength - prefixLength;

  // Nearly always the buffer has room to spare: the record is built where
  // it goes, with the same effect as the writes below.
  if (std::uint8_t* room = BufReserve(OutputFile, RecordRoom)) {
    LastWriteStatus = 0;
    const int size = BuildRecordInRoom(CurWord, CurLength, Shared, PrevLength, room);
    if (size < 0) {
      // Keeps the prefix byte alone, which the write path below has also handed on by the time
      // CodeTail fails.
      BufCommit(OutputFile, 1);
      return RecordResult::InvalidCharacter;
    }
    RecordSize = static_cast<std::uint8_t>(size);
    BufCommit(OutputFile, RecordSize);
    return RecordResult::Counted;
  }

  // "cats" after "cat" passes, as 4 == 3 + 1. After "catch" the tail is "s" too, but 4 != 5 + 1,
  // so it is front-coded.
  if (word_record::IsPluralTail(tail, tailLength, CurLength, PrevLength)) {
    std::uint8_t record = PluralRecord;
    RecordSize = 1;
    LastWriteStatus = BufWrite(OutputFile, &record, 1, 0);
    return RecordResult::Counted;
  }

  LastWriteStatus = BufWrite(OutputFile, &prefixLength, 1, 0);
  // A tail written after a lost prefix byte would be read as another word.
  if (LastWriteStatus != 0) return RecordResult::Counted;
  std::uint8_t code[TailCodeRoom];
  int n = CodeTail(tail, tailLength, code);
  if (n < 0) return RecordResult::InvalidCharacter;
  RecordSize = static_cast<std::uint8_t>(1 + n);
  // Counted is returned even when this write fails; only LastWriteStatus tells the caller.
  LastWriteStatus = BufWrite(OutputFile, code, static_cast<std::uint16_t>(n), 0);
  return RecordResult::Counted;
}

}  // namespace lexiform
