#include "dictionary/reader/index_check.h"

#include <algorithm>

#include "dictionary/accent_fold.h"

namespace lexiform {

namespace {

constexpr std::uint8_t kSecondIndexLetter = FirstIndexLetter + 1;
constexpr std::uint8_t kLowSevenBits = 0x7F;
constexpr std::uint8_t kFirstCapital = 'A';
constexpr std::uint8_t kLastCapital = 'Z';

std::uint32_t EntryOffset(std::uint8_t row, std::uint8_t column) {
  return static_cast<std::uint32_t>(PairIndex::EntryNumber(row, column) * PairIndexEntrySize);
}

std::string EntryName(std::uint8_t row, std::uint8_t column) {
  return std::string("index entry (") + static_cast<char>(row) + ", " +
         static_cast<char>(column) + ")";
}

// A single-letter record E1 to FA is the letter a to z or the byte 0xE1 to
// 0xFA (ß, π, ...), and so is the first byte of every later word that
// takes it over. The builder files such a byte under no row, so with it
// those words set nothing.
enum class LeadByte {
  Letter,  // the byte the reader gives (also for every other first byte)
  High,    // the byte 0xE1 to 0xFA
  Either,  // both readings fit the records and the entries so far
};

bool IsLetter(std::uint8_t byte) { return byte >= FirstIndexLetter && byte <= LastIndexLetter; }

// The index as the documented rules fill it, one record at a time.
class ExpectedIndex {
 public:
  explicit ExpectedIndex(const Dictionary& dictionary) : actual_(dictionary.Index) {}

  void Note(const DictionaryRecord& record);
  void Finish() { Fill(curRow_, nextCol_, LastIndexLetter, lastPos_); }
  const PairIndex& Table() const { return expected_; }

 private:
  bool Opens(std::uint8_t folded) const {
    return nextRow_ <= LastIndexLetter && folded >= nextRow_;
  }
  void Fill(std::uint8_t row, std::uint8_t from, std::uint8_t to, std::uint32_t offset) {
    for (int column = from; column <= to; ++column) {
      expected_.Set(row, static_cast<std::uint8_t>(column), offset);
    }
  }
  void OpenRow(std::uint32_t offset);
  void NoteSingle(const DictionaryRecord& record);
  void NoteLonger(const DictionaryRecord& record);

  const PairIndex& actual_;
  PairIndex expected_;
  std::uint8_t nextRow_ = FirstIndexLetter;
  std::uint8_t curRow_ = FirstIndexLetter;
  std::uint8_t nextCol_ = kSecondIndexLetter;
  std::uint32_t lastPos_ = 0;
  LeadByte lead_ = LeadByte::Letter;
};

void ExpectedIndex::OpenRow(std::uint32_t offset) {
  expected_.Set(nextRow_, FirstIndexLetter, offset);
  if (nextRow_ > FirstIndexLetter) Fill(curRow_, nextCol_, LastIndexLetter, offset);
  nextCol_ = kSecondIndexLetter;
  curRow_ = nextRow_;
  ++nextRow_;
}

void ExpectedIndex::NoteSingle(const DictionaryRecord& record) {
  std::uint8_t byte = record.Word[0];
  bool opens = Opens(AccentFold(byte));
  // The seed is the letter "a" whatever the list holds.
  bool highLetter = IsLetter(byte) && record.Offset != FirstRecordOffset;
  if (record.CertainLead == 0 || highLetter) {
    // The record is also that of the byte XOR 0x80, unless that would be
    // a capital.
    std::uint8_t other = byte ^ SingleLetterFlag;
    std::uint8_t low = other & kLowSevenBits;
    bool otherPossible = other >= SingleLetterFlag || low < kFirstCapital || low > kLastCapital;
    bool disagree = otherPossible && Opens(AccentFold(other)) != opens;
    if (disagree) opens = actual_.Get(nextRow_, FirstIndexLetter) == record.Offset;
    // Only the high byte opens a row where the letter does not, so a row
    // that opened here shows the high byte; otherwise the words after it
    // have to tell.
    if (highLetter) {
      lead_ = !disagree ? LeadByte::Either : opens ? LeadByte::High : LeadByte::Letter;
    }
  }
  if (opens) OpenRow(record.Offset);
}

void ExpectedIndex::NoteLonger(const DictionaryRecord& record) {
  if (lead_ == LeadByte::High) return;
  std::uint8_t first = AccentFold(record.Word[0]);
  std::uint8_t second = AccentFold(record.Word[1]);
  if (first != curRow_ || second < nextCol_ || second > LastIndexLetter) return;
  bool shown = actual_.Get(curRow_, nextCol_) == record.Offset;
  // Read with the high byte first, the word sets nothing. The entry shows
  // whether it set its columns; when it did not, and its second byte is
  // certain, the letter reading is ruled out for the rest of the run.
  if (lead_ == LeadByte::Either) {
    if (shown) {
      lead_ = LeadByte::Letter;
    } else if (record.CertainLead >= 2) {
      lead_ = LeadByte::High;
    }
  }
  // Read with other bytes in its first two places, the word would have
  // set nothing (each such byte folds to itself, outside a to z).
  if (!shown && (lead_ != LeadByte::Letter || record.CertainLead < 2)) return;
  Fill(curRow_, nextCol_, second, record.Offset);
  nextCol_ = static_cast<std::uint8_t>(second + 1);
}

void ExpectedIndex::Note(const DictionaryRecord& record) {
  lastPos_ = record.Offset;
  // A word that takes over no byte ends the run of words whose first byte
  // came from a single-letter record.
  if (record.Shared == 0) lead_ = LeadByte::Letter;
  if (record.Word.Length() > 1) {
    NoteLonger(record);
  } else if (record.Length == 1) {
    NoteSingle(record);
  }
  // A front-coded record that reads as one byte held a word of two or
  // more bytes ending in 0x00, whose second byte has no column.
}

std::string Describe(const Dictionary& dictionary, std::uint32_t offset) {
  if (offset == 0) return "0 (never set)";
  std::string text = std::to_string(offset);
  if (auto at = dictionary.RecordAt(offset)) {
    text += " (\"" + std::string(dictionary.Records[*at].Word.View()) + "\")";
  }
  return text;
}

}  // namespace

std::optional<DictionaryProblem> CheckIndex(const Dictionary& dictionary) {
  const auto& records = dictionary.Records;
  if (records.empty() || records.front().Length != 1 ||
      records.front().Word.View() != "a") {
    return DictionaryProblem{FirstRecordOffset,
                             "the records do not begin with the record of \"a\" (0xE1)"};
  }
  const auto& bytes = dictionary.Index.Bytes;
  if (std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; })) {
    return DictionaryProblem{0, "the index is all zero: the compiler did not finish the file"};
  }

  ExpectedIndex expected(dictionary);
  for (const DictionaryRecord& record : records) expected.Note(record);
  expected.Finish();

  for (int row = FirstIndexLetter; row <= LastIndexLetter; ++row) {
    for (int column = FirstIndexLetter; column <= LastIndexLetter; ++column) {
      auto r = static_cast<std::uint8_t>(row);
      auto c = static_cast<std::uint8_t>(column);
      std::uint32_t want = expected.Table().Get(r, c);
      std::uint32_t have = dictionary.Index.Get(r, c);
      if (want == have) continue;
      return DictionaryProblem{EntryOffset(r, c),
                               EntryName(r, c) + " holds " + Describe(dictionary, have) +
                                   ", but the records put " + Describe(dictionary, want) +
                                   " there"};
    }
  }
  return std::nullopt;
}

}  // namespace lexiform
