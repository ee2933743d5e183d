#include "dictionary/reader/index_check.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "dictionary/accent_fold.h"

namespace lexiform {

namespace {

// Tail codes from 0x41 to 0x58 stand for the bytes 0x91 to 0xA8; the two
// capitals above them stand for nothing the compiler writes.
constexpr std::uint8_t kFirstUnwrittenCode = 'Y';
constexpr std::uint8_t kLastUnwrittenCode = 'Z';

}  // namespace

namespace {

constexpr std::uint8_t kSecondIndexLetter = FirstIndexLetter + 1;
constexpr std::uint8_t kFirstCapital = 'A';
constexpr std::uint8_t kLastCapital = 'Z';
constexpr char kAllZeroText[] = "the index is all zero: the compiler did not finish the file";

// Formatted, not concatenated: GCC 12 at -O3 warns (-Wstringop-overflow)
// about the inlined concatenation of short strings.
std::string EntryName(std::uint8_t row, std::uint8_t column) {
  char text[32];
  std::snprintf(text, sizeof text, "index entry (%c, %c)", row, column);
  return text;
}

template <typename Visit>
void ForEachEntry(Visit visit) {
  for (int row = FirstIndexLetter; row <= LastIndexLetter; ++row) {
    for (int column = FirstIndexLetter; column <= LastIndexLetter; ++column) {
      visit(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column));
    }
  }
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

// The index as the documented rules fill it, one record at a time.
class ExpectedIndex {
 public:
  explicit ExpectedIndex(const PairIndex& actual) : actual_(actual) {}

  void Note(const DictionaryRecord& record);
  void Finish() { Fill(curRow_, nextCol_, LastIndexLetter, lastPos_); }
  const PairIndex& Table() const { return expected_; }
  // Whether the last Note put the record's offset in some entry.
  bool SetAny() const { return setAny_; }

 private:
  bool Opens(std::uint8_t folded) const {
    return nextRow_ <= LastIndexLetter && folded >= nextRow_;
  }
  void Fill(std::uint8_t row, std::uint8_t from, std::uint8_t to, std::uint32_t offset) {
    setAny_ = true;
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
  bool setAny_ = false;
};

void ExpectedIndex::OpenRow(std::uint32_t offset) {
  setAny_ = true;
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
  bool highLetter = IsIndexLetter(byte) && record.Offset != FirstRecordOffset;
  if (record.CertainLead == 0 || highLetter) {
    // The record is also that of the byte XOR 0x80, unless that would be
    // a capital.
    std::uint8_t other = byte ^ SingleLetterFlag;
    std::uint8_t low = other & LowSevenBits;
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
  setAny_ = false;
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

}  // namespace

EntryStartCheck::EntryStartCheck(const PairIndex& index) : index_(index) {
  ForEachEntry([&](std::uint8_t r, std::uint8_t c) {
    if (std::uint32_t value = index.Get(r, c); value != 0) values_.push_back(value);
  });
  std::sort(values_.begin(), values_.end());
  values_.erase(std::unique(values_.begin(), values_.end()), values_.end());
}

bool EntryStartCheck::Named(std::uint32_t offset) const {
  return std::binary_search(values_.begin(), values_.end(), offset);
}

std::optional<DictionaryProblem> EntryStartCheck::Finish() {
  missed_.insert(missed_.end(), values_.begin() + static_cast<std::ptrdiff_t>(next_),
                 values_.end());
  next_ = values_.size();
  std::sort(missed_.begin(), missed_.end());
  std::optional<DictionaryProblem> problem;
  ForEachEntry([&](std::uint8_t r, std::uint8_t c) {
    std::uint32_t value = index_.Get(r, c);
    if (problem || value == 0 || !std::binary_search(missed_.begin(), missed_.end(), value)) {
      return;
    }
    problem = DictionaryProblem{PairIndex::EntryOffset(r, c), EntryName(r, c) + " holds " +
                                                       std::to_string(value) +
                                                       ", which is not the start of a record"};
  });
  return problem;
}

class IndexCheck::Expected : public ExpectedIndex {
 public:
  using ExpectedIndex::ExpectedIndex;
};

IndexCheck::IndexCheck(const PairIndex& index)
    : index_(index), expected_(new Expected(index)), starts_(index) {}

IndexCheck::~IndexCheck() = default;

void IndexCheck::Note(const DictionaryRecord& record) {
  if (first_) {
    seedFirst_ = record.Offset == FirstRecordOffset && record.Length == 1 &&
                 record.Word.View() == "a";
    first_ = false;
  }
  starts_.Note(record.Offset);
  expected_->Note(record);
  if (expected_->SetAny() || starts_.Named(record.Offset)) words_[record.Offset] = record.Word;
  last_ = record;
}

std::optional<DictionaryProblem> IndexCheck::Finish() {
  if (auto problem = starts_.Finish()) return problem;
  if (!seedFirst_) {
    return DictionaryProblem{FirstRecordOffset,
                             "the records do not begin with the record of \"a\" (0xE1)"};
  }
  const auto& bytes = index_.Bytes;
  if (std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; })) {
    return DictionaryProblem{0, kAllZeroText};
  }
  expected_->Finish();
  words_[last_.Offset] = last_.Word;
  auto describe = [&](std::uint32_t offset) {
    if (offset == 0) return std::string("0 (never set)");
    std::string text = std::to_string(offset);
    if (auto at = words_.find(offset); at != words_.end()) {
      text += " (\"" + std::string(at->second.View()) + "\")";
    }
    return text;
  };
  std::optional<DictionaryProblem> problem;
  ForEachEntry([&](std::uint8_t r, std::uint8_t c) {
    std::uint32_t want = expected_->Table().Get(r, c);
    std::uint32_t have = index_.Get(r, c);
    if (problem || want == have) return;
    problem = DictionaryProblem{PairIndex::EntryOffset(r, c), EntryName(r, c) + " holds " + describe(have) +
                                                       ", but the records put " + describe(want) +
                                                       " there"};
  });
  return problem;
}

std::optional<DictionaryProblem> CheckHeader(const PairIndex& index,
                                             std::optional<std::uint64_t> length) {
  const auto& bytes = index.Bytes;
  if (std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; })) {
    return DictionaryProblem{0, kAllZeroText};
  }
  // The seed "a" opens the first row whatever the list holds.
  if (std::uint32_t first = index.Get(FirstIndexLetter, FirstIndexLetter);
      first != FirstRecordOffset) {
    return DictionaryProblem{0, EntryName(FirstIndexLetter, FirstIndexLetter) + " holds " +
                                    std::to_string(first) + ", not " +
                                    std::to_string(FirstRecordOffset) +
                                    ", where the first record begins"};
  }
  std::optional<DictionaryProblem> problem;
  std::uint32_t before = 0;
  std::uint8_t beforeRow = 0;
  std::uint8_t beforeColumn = 0;
  ForEachEntry([&](std::uint8_t r, std::uint8_t c) {
    std::uint32_t value = index.Get(r, c);
    if (problem || value == 0) return;
    auto fail = [&](const std::string& what) {
      problem = DictionaryProblem{PairIndex::EntryOffset(r, c),
                                  EntryName(r, c) + " holds " + std::to_string(value) + what};
    };
    if (value < FirstRecordOffset) {
      fail(", which is not the start of a record");
    } else if (length && value >= *length) {
      fail(", past the end of the file (" + std::to_string(*length) + " bytes)");
    } else if (value < before) {
      fail(", less than the " + std::to_string(before) + " of " +
           EntryName(beforeRow, beforeColumn) + " before it");
    }
    before = value;
    beforeRow = r;
    beforeColumn = c;
  });
  return problem;
}

std::optional<DictionaryProblem> UnwrittenTailCode(const DictionaryRecord& record,
                                                   const std::uint8_t* bytes) {
  // A front-coded record: the prefix byte, then the tail.
  if (record.Length < 2 || bytes[0] > MaxPrefixLength) return std::nullopt;
  for (int i = 1; i < record.Length; ++i) {
    const std::uint8_t code = bytes[i] & LowSevenBits;
    if (code >= kFirstUnwrittenCode && code <= kLastUnwrittenCode) {
      char what[96];
      std::snprintf(what, sizeof what,
                    "the tail code 0x%02X is a capital, which the compiler lowers and never writes",
                    code);
      return DictionaryProblem{record.Offset + static_cast<std::uint64_t>(i), what};
    }
  }
  return std::nullopt;
}

ReadOutcome CheckDictionary(DictionaryFile& file) {
  RecordStream stream(file.Block());
  stream.Start(FirstRecordOffset, true);
  IndexCheck check(file.Index());
  RecordStream::Step step;
  while ((step = stream.Next()) == RecordStream::Step::Record) {
    if (auto problem = UnwrittenTailCode(stream.Record(), stream.RecordBytes())) {
      return ReadOutcome::Damage(problem->Offset, problem->What);
    }
    check.Note(stream.Record());
  }
  if (step == RecordStream::Step::Failed) return stream.Outcome();
  if (auto problem = check.Finish()) return ReadOutcome::Damage(problem->Offset, problem->What);
  return {};
}

bool HeaderCouldBeDictionary(const PairIndex& header, std::uint8_t firstRecord,
                             std::uint64_t fileSize) {
  if (fileSize <= FirstRecordOffset || fileSize > MaxDictionarySize) return false;
  if (firstRecord != SeedRecord) return false;
  bool fits = true;
  ForEachEntry([&](std::uint8_t row, std::uint8_t column) {
    const std::uint32_t offset = header.Get(row, column);
    if (offset != 0 && (offset < FirstRecordOffset || offset >= fileSize)) fits = false;
  });
  return fits;
}

}  // namespace lexiform
