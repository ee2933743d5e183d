#include "dictionary/reader/record_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "buffile/buf_navigation.h"
#include "dictionary/reader/tail_decoder.h"

namespace lexiform {

namespace {

constexpr std::uint8_t kCertainLeadLimit = 2;
constexpr std::uint8_t kPluralLetter = 's';
constexpr std::uint8_t kCodeBits = 0x7F;

std::string Hex(std::uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

std::string TooLong() {
  return "the word is longer than " + std::to_string(MaxWordLength) + " bytes";
}

}  // namespace

const char FileTooLargeText[] =
    "the file is larger than 4 GiB, past what the index's 32-bit offsets reach";

std::string DescribeProblem(const DictionaryProblem& problem) {
  return "offset " + std::to_string(problem.Offset) + ": " + problem.What;
}

Status RecordStream::Start(std::uint32_t offset, bool positioned) {
  slots_[0] = DictionaryRecord{};
  slots_[1] = DictionaryRecord{};
  current_ = 0;
  at_ = offset;
  outcome_ = ReadOutcome{};
  if (positioned) {
    cursor_.Reload();
    return 0;
  }
  cursor_.Sync();
  const Status status =
      BufSeekRead(block_, SeekFromStart, static_cast<std::uint16_t>(offset & 0xFFFF),
                  static_cast<std::uint16_t>(offset >> 16));
  cursor_.Reload();
  return status;
}

RecordStream::Step RecordStream::Fail(std::string what) {
  outcome_ = ReadOutcome::Damage(at_, std::move(what));
  return Step::Failed;
}

bool RecordStream::ByteFromBlock(std::uint8_t& byte, bool first) {
  cursor_.Sync();
  Status status = BufGetChar(block_, &byte);
  cursor_.Reload();
  if (status == 0) {
    bytes_[taken_++] = byte;
    return true;
  }
  if (status == EOVERFLOW) {
    outcome_ = ReadOutcome::Damage(MaxDictionarySize, FileTooLargeText);
  } else if (status != BufStatusEof) {
    outcome_ = ReadOutcome::Failed(status);
  } else if (!first) {
    outcome_ = ReadOutcome::Damage(at_, "the record is cut off by the end of the file");
  }
  return false;
}

// False when the word would pass 30 bytes.
bool RecordStream::Append(const std::uint8_t* bytes, int count, bool overlaps) {
  if (length_ + count > MaxWordLength) return false;
  for (int i = 0; i < count; ++i) {
    word_[length_++] = bytes[i];
    if (certainRun_ && !overlaps && certain_ < kCertainLeadLimit) ++certain_;
  }
  if (overlaps) certainRun_ = false;
  return true;
}

RecordStream::Step RecordStream::DecodeFrontCoded(std::uint8_t prefix) {
  const DictionaryRecord& prev = slots_[current_];
  if (prefix > prev.Word.Length()) {
    return Fail("prefix length " + std::to_string(prefix) +
                " is longer than the previous word (" + std::to_string(prev.Word.Length()) +
                " bytes)");
  }
  // The shared bytes are certain as far as the previous word's were.
  std::memcpy(word_, prev.Word.Text(), prefix);
  length_ = prefix;
  certain_ = std::min(prev.CertainLead, prefix);
  certainRun_ = certain_ == prefix;
  std::uint8_t byte = 0;
  if (!Byte(byte, false)) return Step::Failed;
  if (byte == EndOfWordFlag) {
    if (length_ == 0) return Fail("the record holds an empty word");
    return Step::Record;
  }
  for (;;) {
    CodeMeaning meaning = MeaningOfTailCode(byte & kCodeBits);
    if (!Append(meaning.Bytes, meaning.Count, meaning.Overlaps)) return Fail(TooLong());
    if (byte & EndOfWordFlag) return Step::Record;
    if (!Byte(byte, false)) return Step::Failed;
  }
}

RecordStream::Step RecordStream::Next() {
  if (!outcome_.Ok()) return Step::Failed;
  const DictionaryRecord& prev = slots_[current_];
  DictionaryRecord& record = slots_[current_ ^ 1];
  word_ = record.Word.Text();
  taken_ = 0;
  length_ = 0;
  certain_ = 0;
  certainRun_ = true;
  std::uint8_t first = 0;
  if (at_ > MaxDictionarySize) {
    outcome_ = ReadOutcome::Damage(MaxDictionarySize, FileTooLargeText);
    return Step::Failed;
  }
  if (!Byte(first, true)) return outcome_.Ok() ? Step::End : Step::Failed;
  std::uint8_t shared = 0;
  bool leadFromOneLetter = prev.LeadFromOneLetter;
  if (first >= SingleLetterFlag) {
    leadFromOneLetter = true;
    word_[0] = LetterOfSingleRecord(first);
    length_ = 1;
    certain_ = SingleRecordOverlaps(first) ? 0 : 1;
  } else if (first == PluralRecord) {
    std::uint8_t prevLength = prev.Word.Length();
    if (!Append(prev.Word.Text(), prevLength, false) || !Append(&kPluralLetter, 1, false)) {
      return Fail(TooLong());
    }
    // The previous word's certain bytes, and the "s" when all of them are.
    certain_ = std::min(prev.CertainLead, prevLength);
    if (certain_ == prevLength && certain_ < kCertainLeadLimit) ++certain_;
    shared = prevLength;
  } else if (first <= MaxPrefixLength) {
    shared = first;
    leadFromOneLetter = leadFromOneLetter && first > 0;
    if (Step step = DecodeFrontCoded(first); step != Step::Record) return step;
  } else {
    return Fail("the byte " + Hex(first) + " begins no kind of record");
  }
  record.Offset = static_cast<std::uint32_t>(at_);
  record.Length = static_cast<std::uint8_t>(taken_);
  record.Word.Bytes[0] = static_cast<std::uint8_t>(length_);
  record.CertainLead = certain_;
  record.Shared = shared;
  record.LeadFromOneLetter = leadFromOneLetter;
  current_ ^= 1;
  at_ += static_cast<std::uint64_t>(taken_);
  return Step::Record;
}

}  // namespace lexiform
