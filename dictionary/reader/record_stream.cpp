/*
 * Decodes records one at a time from a block file, rebuilding each word in place over the previous
 * one. Start sets the position and forgets the last word; each decoding step then reads bytes,
 * changes record_ and moves at_ to the next record. Failures are kept in outcome_, and
 * NextByteByByte refuses to go on once one is there. Direct calls on the block stand between
 * cursor_.Sync() and cursor_.Reload().
 */
#include "dictionary/reader/record_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "buffile/buf_navigation.h"

namespace lexiform {

using namespace record_decoding;

namespace {

std::string Hex(std::uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

}  // namespace

const char FileTooLargeText[] =
    "the file is larger than 4 GiB, past what the index's 32-bit offsets reach";

std::string DescribeProblem(const DictionaryProblem& problem) {
  return "offset " + std::to_string(problem.Offset) + ": " + problem.What;
}

// With `positioned` set, the block must already stand at `offset`, as no seek is made. The empty
// record_ means that the first record has no earlier word to share bytes with.
Status RecordStream::Start(std::uint32_t offset, bool positioned) {
  record_ = DictionaryRecord{};
  recordBytes_ = bytes_;
  at_ = offset;
  outcome_ = ReadOutcome{};
  if (positioned) {
    cursor_.Reload();
    return 0;
  }
  cursor_.Sync();
  // The seek takes the offset as two 16-bit halves, low half first: 0x00012345 goes in as 0x2345
  // and 0x0001.
  const Status status =
      BufSeekRead(block_, SeekFromStart, static_cast<std::uint16_t>(offset & 0xFFFF),
                  static_cast<std::uint16_t>(offset >> 16));
  cursor_.Reload();
  return status;
}

RecordStream::Step RecordStream::Fail(Problem problem, int value) {
  std::string what;
  switch (problem) {
    case Problem::NoKindOfRecord:
      what = "the byte " + Hex(static_cast<std::uint8_t>(value)) + " begins no kind of record";
      break;
    case Problem::PrefixTooLong:
      // The length stored in record_ is still the previous word's, because NextByteByByte replaces
      // it only after a record has decoded whole.
      what = "prefix length " + std::to_string(value) + " is longer than the previous word (" +
             std::to_string(record_.Word.Length()) + " bytes)";
      break;
    case Problem::EmptyWord: what = "the record holds an empty word"; break;
    case Problem::TooLong:
      what = "the word is longer than " + std::to_string(MaxWordLength) + " bytes";
      break;
  }
  outcome_ = ReadOutcome::Damage(at_, std::move(what));
  return Step::Failed;
}

// The bytes read are taken, as the byte-by-byte path takes them.
RecordStream::Step RecordStream::FailBuffered(int taken, Problem problem, int value) {
  std::memcpy(bytes_, cursor_.Next(), static_cast<std::size_t>(taken));
  taken_ = taken;
  recordBytes_ = bytes_;
  cursor_.Take(taken);
  return Fail(problem, value);
}

// Returns false with outcome_ still clear in one case: the file ends before the first byte of a
// record. The caller takes that as the normal end, while an end further in is damage.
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
    if (certainRun_ && !overlaps && certain_ < CertainLeadLimit) ++certain_;
  }
  if (overlaps) certainRun_ = false;
  return true;
}

// The word is rebuilt over the previous one, whose first `prefix` bytes
// it keeps.
RecordStream::Step RecordStream::DecodeFrontCoded(std::uint8_t prefix) {
  if (prefix > record_.Word.Length()) return Fail(Problem::PrefixTooLong, prefix);
  // The shared bytes are certain as far as the previous word's were.
  length_ = prefix;
  certain_ = std::min(record_.CertainLead, prefix);
  // Tail bytes can add to the certain lead only if all the shared bytes are certain. With prefix 3
  // and CertainLead 2 the run closes, but the count is already at its limit.
  certainRun_ = certain_ == prefix;
  std::uint8_t byte = 0;
  if (!Byte(byte, false)) return Step::Failed;
  if (byte == EndOfWordFlag) {
    if (length_ == 0) return Fail(Problem::EmptyWord);
    return Step::Record;
  }
  for (;;) {
    const CodeMeaning& meaning = MeaningOfTailCode(byte);
    if (!Append(meaning.Bytes, meaning.Count, meaning.Overlaps)) return Fail(Problem::TooLong);
    if (byte & EndOfWordFlag) return Step::Record;
    if (!Byte(byte, false)) return Step::Failed;
  }
}

RecordStream::Step RecordStream::NextByteByByte() {
  if (!outcome_.Ok()) return Step::Failed;
  DictionaryRecord& record = record_;
  // Decoding writes straight into the stored word, so shared bytes need no copy. A failure may
  // therefore leave changed text under the old length.
  word_ = record.Word.Text();
  recordBytes_ = bytes_;
  taken_ = 0;
  length_ = 0;
  certain_ = 0;
  certainRun_ = true;
  std::uint8_t first = 0;
  // An offset exactly at the limit still goes on to the read, where the end of the file can be a
  // normal end.
  if (at_ > MaxDictionarySize) {
    outcome_ = ReadOutcome::Damage(MaxDictionarySize, FileTooLargeText);
    return Step::Failed;
  }
  if (!Byte(first, true)) return outcome_.Ok() ? Step::End : Step::Failed;
  std::uint8_t shared = 0;
  // Tells whether the word's first byte still comes from a single-letter record. Plural records
  // and prefixes above 0 carry it on; a prefix of 0 takes over no byte and clears it.
  bool leadFromOneLetter = record.LeadFromOneLetter;
  if (first >= SingleLetterFlag) {
    leadFromOneLetter = true;
    word_[0] = LetterOfSingleRecord(first);
    length_ = 1;
    certain_ = SingleRecordOverlaps(first) ? 0 : 1;
  } else if (first == PluralRecord) {
    const std::uint8_t previousLength = record.Word.Length();
    length_ = previousLength;
    if (!Append(&PluralLetter, 1, false)) return Fail(Problem::TooLong);
    // The previous word's certain bytes, and the "s" when all of them are.
    certain_ = std::min(record.CertainLead, previousLength);
    // Append has already counted the "s", so the count was reset above; the "s" is added again
    // only behind a fully certain word.
    if (certain_ == previousLength && certain_ < CertainLeadLimit) ++certain_;
    shared = previousLength;
  } else if (first <= MaxPrefixLength) {
    shared = first;
    leadFromOneLetter = leadFromOneLetter && first > 0;
    if (Step step = DecodeFrontCoded(first); step != Step::Record) return step;
  } else {
    return Fail(Problem::NoKindOfRecord, first);
  }
  // The fields change only here, past the last failure, because the branches above still read the
  // previous word's length and CertainLead from them.
  record.Offset = static_cast<std::uint32_t>(at_);
  record.Length = static_cast<std::uint8_t>(taken_);
  record.Word.Bytes[0] = static_cast<std::uint8_t>(length_);
  record.CertainLead = certain_;
  record.Shared = shared;
  record.LeadFromOneLetter = leadFromOneLetter;
  at_ += static_cast<std::uint64_t>(taken_);
  return Step::Record;
}

}  // namespace lexiform
