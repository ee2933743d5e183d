#include "dictionary/word_record.h"

#include <cstring>

namespace lexiform {

namespace {

// Appends the code of the tail bytes from `tail` on to `encoded`, and
// returns how many it holds. Suffixes are taken left to right wherever they
// begin; a letter equal to the plain letter just appended turns it into the
// doubled-letter code.
std::uint8_t ScanTail(const std::uint8_t* tail, int length,
                      std::uint8_t* encoded) {
  std::uint8_t n = 0;
  int i = 0;
  while (i < length) {
    const SuffixToken* match = nullptr;
    for (const SuffixToken& suffix : SuffixTokens) {
      if (i + suffix.Letters <= length &&
          std::memcmp(tail + i, suffix.Suffix, suffix.Letters) == 0) {
        match = &suffix;
        break;
      }
    }
    if (match != nullptr) {
      encoded[n++] = match->Token;
      i += match->Letters;
      continue;
    }
    std::uint8_t c = tail[i];
    if (c >= 'a' && c <= 'z' && n > 0 && encoded[n - 1] == c) {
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

  std::uint8_t prefixLength = 0;
  while (prefixLength < PrevWord.Length() && prefixLength < CurLength &&
         PrevWord[prefixLength] == CurWord[prefixLength]) {
    ++prefixLength;
  }
  PrevWord.Assign(CurWord);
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
  std::uint8_t n = ScanTail(tail, tailLength, encoded);
  for (std::uint8_t k = 0; k < n; ++k) {
    if (encoded[k] < AccentFirst) continue;
    if (encoded[k] > AccentLast) return RecordResult::InvalidCharacter;
    encoded[k] = static_cast<std::uint8_t>(encoded[k] - AccentShift);
  }
  if (n == 0) {
    encoded[n++] = EndOfWordFlag;
  } else {
    encoded[n - 1] |= EndOfWordFlag;
  }
  LastWriteStatus = BufWrite(OutputFile, encoded, n, 0);
  return RecordResult::Counted;
}

}  // namespace lexiform
