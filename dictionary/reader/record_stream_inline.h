// The fast path of RecordStream: a record whose bytes are all buffered is
// decoded from the block's buffer in place, one table look-up per tail
// byte, and its word rebuilt over the previous one. record_stream.h is the
// contract; NextByteByByte in record_stream.cpp is the plain twin, which
// takes every record that may reach past the buffered bytes.
#pragma once

#include <algorithm>
#include <cstring>

#include "dictionary/reader/tail_decoder.h"
#include "dictionary/single_letter_record.h"

namespace lexiform {

namespace record_decoding {

inline constexpr std::uint8_t CertainLeadLimit = 2;
inline constexpr std::uint8_t PluralLetter = 's';

}  // namespace record_decoding

inline RecordStream::Step RecordStream::Next() {
  if (cursor_.Remaining() >= MaxRecordBytes && at_ <= MaxDictionarySize && outcome_.Ok())
      [[likely]] {
    return NextBuffered();
  }
  return NextByteByByte();
}

inline RecordStream::Step RecordStream::NextBuffered() {
  using namespace record_decoding;
  const std::uint8_t* bytes = cursor_.Next();
  std::uint8_t* word = record_.Word.Text();
  const int previousLength = record_.Word.Length();
  const std::uint8_t first = bytes[0];
  int taken = 1;
  int length;
  std::uint8_t certain;
  std::uint8_t shared = 0;
  bool leadFromOneLetter = record_.LeadFromOneLetter;
  if (first >= SingleLetterFlag) {
    leadFromOneLetter = true;
    word[0] = LetterOfSingleRecord(first);
    length = 1;
    certain = SingleRecordOverlaps(first) ? 0 : 1;
  } else if (first <= MaxPrefixLength) {
    if (first > previousLength) return FailBuffered(taken, Problem::PrefixTooLong, first);
    shared = first;
    leadFromOneLetter = leadFromOneLetter && first > 0;
    // The shared bytes are certain as far as the previous word's were.
    length = first;
    certain = std::min(record_.CertainLead, first);
    bool certainRun = certain == first;
    std::uint8_t byte = bytes[taken++];
    if (byte == EndOfWordFlag) {
      if (length == 0) return FailBuffered(taken, Problem::EmptyWord);
    } else {
      for (;;) {
        const CodeMeaning& meaning = MeaningOfTailCode(byte);
        if (length + meaning.Count > MaxWordLength) {
          return FailBuffered(taken, Problem::TooLong);
        }
        // All four bytes: the word's room goes well past MaxWordLength.
        static_assert(WordStringCapacity >= MaxWordLength + MaxCodeBytes);
        std::memcpy(word + length, meaning.Bytes, MaxCodeBytes);
        length += meaning.Count;
        if (certainRun) {
          if (meaning.Overlaps) {
            certainRun = false;
          } else {
            certain = static_cast<std::uint8_t>(
                std::min<int>(certain + meaning.Count, CertainLeadLimit));
          }
        }
        if (byte & EndOfWordFlag) break;
        byte = bytes[taken++];
      }
    }
  } else if (first == PluralRecord) {
    if (previousLength + 1 > MaxWordLength) return FailBuffered(taken, Problem::TooLong);
    word[previousLength] = PluralLetter;
    length = previousLength + 1;
    // The previous word's certain bytes, and the "s" when all of them are.
    certain = std::min<std::uint8_t>(record_.CertainLead, static_cast<std::uint8_t>(previousLength));
    if (certain == previousLength && certain < CertainLeadLimit) ++certain;
    shared = static_cast<std::uint8_t>(previousLength);
  } else {
    return FailBuffered(taken, Problem::NoKindOfRecord, first);
  }
  record_.Offset = static_cast<std::uint32_t>(at_);
  record_.Length = static_cast<std::uint8_t>(taken);
  record_.Word.Bytes[0] = static_cast<std::uint8_t>(length);
  record_.CertainLead = certain;
  record_.Shared = shared;
  record_.LeadFromOneLetter = leadFromOneLetter;
  recordBytes_ = bytes;
  cursor_.Take(taken);
  at_ += static_cast<std::uint64_t>(taken);
  return Step::Record;
}

inline bool RecordStream::Byte(std::uint8_t& byte, bool first) {
  if (cursor_.Remaining() > 0) [[likely]] {
    byte = *cursor_.Next();
    cursor_.Take(1);
    bytes_[taken_++] = byte;
    return true;
  }
  return ByteFromBlock(byte, first);
}

}  // namespace lexiform
