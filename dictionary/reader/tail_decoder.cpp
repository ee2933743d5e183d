#include "dictionary/reader/tail_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "dictionary/dictionary_format.h"

namespace lexiform {

namespace {

constexpr std::uint8_t kFirstDoubledCode = 'a' - DoubledLetterBase;
constexpr std::uint8_t kLastDoubledCode = 'z' - DoubledLetterBase;
constexpr std::uint8_t kFirstAccentCode = AccentFirst - AccentShift;
constexpr std::uint8_t kLastAccentCode = AccentLast - AccentShift;
// Codes from here to kLastAccentCode would be capitals as raw bytes; the
// compiler never leaves a capital in a word, so they can only be accents.
constexpr std::uint8_t kFirstCapitalCode = 'A';
constexpr std::uint8_t kFirstLetterRecord = 'a' | SingleLetterFlag;
constexpr std::uint8_t kLastLetterRecord = 'z' | SingleLetterFlag;

CodeMeaning Single(std::uint8_t byte, bool overlaps) {
  return CodeMeaning{{byte, 0, 0, 0}, 1, overlaps};
}

}  // namespace

namespace {

CodeMeaning WorkOutMeaning(std::uint8_t code) {
  if (code >= kFirstDoubledCode && code <= kLastDoubledCode) {
    auto letter = static_cast<std::uint8_t>(code + DoubledLetterBase);
    return CodeMeaning{{letter, letter, 0, 0}, 2, true};
  }
  for (const SuffixToken& token : SuffixTokens) {
    if (token.Token != code) continue;
    CodeMeaning meaning{{0, 0, 0, 0}, token.Letters, true};
    std::memcpy(meaning.Bytes, token.Suffix,
                std::min<std::size_t>(token.Letters, sizeof meaning.Bytes));
    return meaning;
  }
  if (code >= kFirstAccentCode && code <= kLastAccentCode) {
    return Single(static_cast<std::uint8_t>(code + AccentShift),
                  code < kFirstCapitalCode);
  }
  return Single(code, false);
}

// Every code's meaning, worked out once: a record's every tail byte is
// looked up here.
const std::array<CodeMeaning, SingleLetterFlag> kMeanings = [] {
  std::array<CodeMeaning, SingleLetterFlag> table{};
  for (int code = 0; code < SingleLetterFlag; ++code) {
    table[code] = WorkOutMeaning(static_cast<std::uint8_t>(code));
  }
  return table;
}();

}  // namespace

CodeMeaning MeaningOfTailCode(std::uint8_t code) { return kMeanings[code & LowSevenBits]; }

bool SingleRecordOverlaps(std::uint8_t record) {
  if (record >= kFirstLetterRecord && record <= kLastLetterRecord) return false;
  return !(record >= FirstCapitalRecord && record <= LastCapitalRecord);
}

}  // namespace lexiform
