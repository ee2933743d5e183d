/*
 * Turns a dictionary file held in memory into its index and its list of records. ReadDictionary
 * copies the index, then gives each record to a fresh RecordDecoder together with the record
 * decoded just before, because a word may be stored as its difference from that one. The Length
 * that comes back is the step to the next record. Index entries are checked after the last record,
 * since RecordAt searches the finished list; the first problem ends the read.
 */
#include "dictionary/reader/dictionary_reader.h"

#include <algorithm>
#include <cstdio>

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

// Reads the record at `at`, rebuilding its word from `prev`.
class RecordDecoder {
 public:
  // Only a reference to `prev` is kept, so that record must stay alive and unchanged while Decode
  // runs. `at` must lie inside the file: Decode reads its first byte without a check.
  RecordDecoder(std::span<const std::uint8_t> file, std::uint32_t at,
                const DictionaryRecord& prev)
      : file_(file), at_(at), prev_(prev) {}

  std::optional<DictionaryProblem> Decode(DictionaryRecord& out);

 private:
  std::optional<DictionaryProblem> Problem(std::string what) const {
    return DictionaryProblem{at_, std::move(what)};
  }
  bool Append(const std::uint8_t* bytes, int count, bool overlaps);
  std::optional<DictionaryProblem> DecodeFrontCoded(std::uint8_t prefix);

  std::span<const std::uint8_t> file_;
  std::uint32_t at_;
  const DictionaryRecord& prev_;
  std::uint8_t word_[MaxWordLength] = {};
  int length_ = 0;
  std::uint8_t certain_ = 0;
  bool certainRun_ = true;  // no uncertain byte so far
  std::uint32_t next_ = 0;  // offset after the bytes consumed
  std::uint8_t shared_ = 0;
};

// False when the word would pass 30 bytes.
bool RecordDecoder::Append(const std::uint8_t* bytes, int count, bool overlaps) {
  // Checked before anything is written, so a code of several bytes is added whole or not at all:
  // at 29 bytes, a two-byte code is refused.
  if (length_ + count > MaxWordLength) return false;
  for (int i = 0; i < count; ++i) {
    word_[length_++] = bytes[i];
    if (certainRun_ && !overlaps && certain_ < kCertainLeadLimit) ++certain_;
  }
  // The run is never opened again: a certain byte behind an uncertain one does not belong to the
  // certain lead.
  if (overlaps) certainRun_ = false;
  return true;
}

std::optional<DictionaryProblem> RecordDecoder::DecodeFrontCoded(std::uint8_t prefix) {
  if (prefix > prev_.Word.Length()) {
    return Problem("prefix length " + std::to_string(prefix) +
                   " is longer than the previous word (" +
                   std::to_string(prev_.Word.Length()) + " bytes)");
  }
  length_ = 0;
  certain_ = 0;
  shared_ = prefix;
  for (int i = 0; i < prefix; ++i) {
    // Shared bytes keep the certainty they had in the previous word. With CertainLead 1 and prefix
    // 3, the second byte closes the run and certain_ stays 1; with prefix 1 the run stays open and
    // the tail can raise it to 2.
    bool inherited = i < prev_.CertainLead;
    Append(prev_.Word.Text() + i, 1, !inherited);
  }
  std::uint32_t pos = at_ + 1;
  // A lone end flag is an empty tail, so the word is just the shared prefix: "card" after "cards"
  // with prefix 4.
  if (pos < file_.size() && file_[pos] == EndOfWordFlag) {
    next_ = pos + 1;
    if (length_ == 0) return Problem("the record holds an empty word");
    return std::nullopt;
  }
  for (;;) {
    if (pos >= file_.size()) return Problem("the record is cut off by the end of the file");
    std::uint8_t byte = file_[pos++];
    CodeMeaning meaning = MeaningOfTailCode(byte & kCodeBits);
    if (!Append(meaning.Bytes, meaning.Count, meaning.Overlaps)) {
      return Problem("the word is longer than " + std::to_string(MaxWordLength) + " bytes");
    }
    if (byte & EndOfWordFlag) break;
  }
  next_ = pos;
  return std::nullopt;
}

std::optional<DictionaryProblem> RecordDecoder::Decode(DictionaryRecord& out) {
  std::uint8_t first = file_[at_];
  if (first >= SingleLetterFlag) {
    word_[0] = LetterOfSingleRecord(first);
    length_ = 1;
    certain_ = SingleRecordOverlaps(first) ? 0 : 1;
    next_ = at_ + 1;
  } else if (first == PluralRecord) {
    length_ = 0;
    if (!Append(prev_.Word.Text(), prev_.Word.Length(), false) ||
        !Append(&kPluralLetter, 1, false)) {
      return Problem("the word is longer than " + std::to_string(MaxWordLength) + " bytes");
    }
    // The previous word's certain bytes, and the "s" when all of them are.
    std::uint8_t prevLength = prev_.Word.Length();
    certain_ = std::min(prev_.CertainLead, prevLength);
    // Append counted the copied bytes as certain, so the count is set afresh here. After "a" with
    // CertainLead 1 the "s" makes it 2; after a three-byte word with CertainLead 1 it stays 1.
    if (certain_ == prevLength && certain_ < kCertainLeadLimit) ++certain_;
    shared_ = prevLength;
    next_ = at_ + 1;
  } else if (first <= MaxPrefixLength) {
    if (auto problem = DecodeFrontCoded(first)) return problem;
  } else {
    return Problem("the byte " + Hex(first) + " begins no kind of record");
  }
  out.Offset = at_;
  // Each branch that gets here has moved next_ past the first byte, so Length is at least 1 and
  // the caller's walk advances.
  out.Length = static_cast<std::uint8_t>(next_ - at_);
  out.Word.Assign(word_, static_cast<std::size_t>(length_));
  out.CertainLead = certain_;
  out.Shared = shared_;
  return std::nullopt;
}

std::optional<DictionaryProblem> CheckEntries(const Dictionary& dictionary) {
  for (int row = 0; row < IndexLetters; ++row) {
    for (int column = 0; column < IndexLetters; ++column) {
      auto r = static_cast<std::uint8_t>(FirstIndexLetter + row);
      auto c = static_cast<std::uint8_t>(FirstIndexLetter + column);
      std::uint32_t value = dictionary.Index.Get(r, c);
      if (value == 0 || dictionary.RecordAt(value)) continue;
      // The index starts at byte 0 of the file, so a place in the index is also a file offset.
      auto entryOffset = static_cast<std::uint32_t>(PairIndex::EntryNumber(r, c) * PairIndexEntrySize);
      return DictionaryProblem{
          entryOffset, std::string("index entry (") + static_cast<char>(r) + ", " +
                           static_cast<char>(c) + ") holds " + std::to_string(value) +
                           ", which is not the start of a record"};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::size_t> Dictionary::RecordAt(std::uint32_t offset) const {
  // Needs Records in ascending order of Offset, which reading in file order gives. An offset
  // inside a record finds the record after it, or the end, and the comparison below refuses it.
  auto found = std::lower_bound(
      Records.begin(), Records.end(), offset,
      [](const DictionaryRecord& record, std::uint32_t at) { return record.Offset < at; });
  if (found == Records.end() || found->Offset != offset) return std::nullopt;
  return static_cast<std::size_t>(found - Records.begin());
}

std::optional<DictionaryProblem> ReadDictionary(std::span<const std::uint8_t> file,
                                                Dictionary& out) {
  out.Records.clear();
  // Cleared before the size check, so a file too short for the index does not leave the entries of
  // an earlier read.
  out.Index.Bytes.fill(0);
  if (file.size() < PairIndexSize) {
    return DictionaryProblem{static_cast<std::uint32_t>(file.size()),
                             "the file has " + std::to_string(file.size()) +
                                 " bytes, fewer than the " + std::to_string(PairIndexSize) +
                                 " of the index"};
  }
  std::copy(file.begin(), file.begin() + PairIndexSize, out.Index.Bytes.begin());

  // The first record is read against an empty word.
  DictionaryRecord prev;
  std::uint32_t at = FirstRecordOffset;
  while (at < file.size()) {
    DictionaryRecord record;
    if (auto problem = RecordDecoder(file, at, prev).Decode(record)) return problem;
    at += record.Length;
    out.Records.push_back(record);
    prev = record;
  }
  return CheckEntries(out);
}

std::string DescribeProblem(const DictionaryProblem& problem) {
  return "offset " + std::to_string(problem.Offset) + ": " + problem.What;
}

}  // namespace lexiform
