#include "dictionary/reader/word_lookup.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <vector>

#include "dictionary/accent_fold.h"
#include "dictionary/reader/canonical_word.h"
#include "dictionary/reader/canonical_word_inline.h"

namespace lexiform {

namespace {

// Each column of a row is where the search of some words starts.
using ColumnMask = std::uint32_t;
static_assert(IndexLetters <= 32);

constexpr std::uint64_t kHashBasis = 1469598103934665603ull;
constexpr std::uint64_t kHashPrime = 1099511628211ull;

// Room for a canonical form: a WordString's, though a rebuilt word has at
// most 30 bytes.
constexpr std::size_t kCanonicalRoom = WordStringCapacity;

// The canonical form of a rebuilt word into `out` (kCanonicalRoom bytes);
// its length.
int CanonicalOfRecord(const WordString& word, std::uint8_t* out) {
  return CanonicalOfReadBytes(word.Text(), word.Length(), out);
}

// The other canonical form of a word whose first byte, 0x80 to 0xA8, is a
// single-letter record's that a one-letter word of 0x00 to 0x28 may have
// had (`canonical` holds the first form); its length, or 0 when there is
// none.
int OtherCanonical(const DictionaryRecord& record, std::uint8_t* canonical) {
  std::uint8_t lead = record.Word[0];
  if (!record.LeadFromOneLetter || record.Word.Length() < 2 || lead < AccentFirst ||
      lead > AccentLast) {
    return 0;
  }
  canonical[0] = lead & LowSevenBits;
  return record.Word.Length();
}

std::uint64_t Hash(const std::uint8_t* bytes, std::size_t length) {
  std::uint64_t hash = kHashBasis ^ length;
  for (std::size_t i = 0; i < length; ++i) hash = (hash ^ bytes[i]) * kHashPrime;
  return hash;
}

std::uint64_t Hash(const std::string& text) {
  return Hash(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// The words of one search by canonical form: each distinct form is a
// group of the words that share it, found by one probe of an open table.
class WordTable {
 public:
  WordTable(std::span<LookupWord> words, std::span<const std::uint32_t> sorted)
      : words_(words), sorted_(sorted) {
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      if (i == 0 || words[sorted[i]].Canonical != words[sorted[i - 1]].Canonical) {
        groups_.push_back(static_cast<std::uint32_t>(i));
      }
    }
    groups_.push_back(static_cast<std::uint32_t>(sorted.size()));
    std::size_t size = std::bit_ceil(2 * groups_.size());
    slots_.assign(size, 0);
    mask_ = size - 1;
    for (std::uint32_t g = 0; g + 1 < groups_.size(); ++g) {
      std::size_t slot = Hash(Key(g)) & mask_;
      while (slots_[slot] != 0) slot = (slot + 1) & mask_;
      slots_[slot] = g + 1;
    }
    unfound_ = groups_.size() - 1;
  }

  // The group of the words whose canonical form is the `length` bytes at
  // `canonical`, or -1.
  int Find(const std::uint8_t* canonical, int length) const {
    auto size = static_cast<std::size_t>(length);
    for (std::size_t slot = Hash(canonical, size) & mask_; slots_[slot] != 0;
         slot = (slot + 1) & mask_) {
      auto g = static_cast<int>(slots_[slot] - 1);
      const std::string& key = Key(static_cast<std::uint32_t>(g));
      if (key.size() == size && key.compare(0, size, reinterpret_cast<const char*>(canonical),
                                            size) == 0) {
        return g;
      }
    }
    return -1;
  }

  template <typename Visit>
  void ForEachWord(int group, Visit visit) {
    auto g = static_cast<std::uint32_t>(group);
    for (std::uint32_t i = groups_[g]; i < groups_[g + 1]; ++i) visit(words_[sorted_[i]]);
  }

  // How many words the table holds.
  std::size_t Size() const { return sorted_.size(); }

  // Marks the words of `canonical` found; false once every word is.
  bool MarkFound(const std::uint8_t* canonical, int length) {
    int g = Find(canonical, length);
    if (g >= 0 && !words_[sorted_[groups_[static_cast<std::uint32_t>(g)]]].Found) {
      ForEachWord(g, [](LookupWord& word) { word.Found = true; });
      --unfound_;
    }
    return unfound_ != 0;
  }

 private:
  const std::string& Key(std::uint32_t g) const { return words_[sorted_[groups_[g]]].Canonical; }

  std::span<LookupWord> words_;
  std::span<const std::uint32_t> sorted_;
  std::vector<std::uint32_t> groups_;  // first position in sorted_ of each group, then the end
  std::vector<std::uint32_t> slots_;   // group + 1, or 0 for an empty slot
  std::size_t mask_ = 0;
  std::size_t unfound_ = 0;
};

ReadOutcome BadRowStart(std::uint8_t row, std::uint32_t value, const char* what) {
  // Formatted, not concatenated: GCC 12 at -O3 warns (-Wstringop-overflow)
  // about the inlined concatenation of short strings.
  char text[96];
  std::snprintf(text, sizeof text, "index entry (%c, a) holds %u, which is not %s", row,
                static_cast<unsigned>(value), what);
  return ReadOutcome::Damage(PairIndex::EntryOffset(row, FirstIndexLetter), text);
}

ReadOutcome NotARecordStart(std::uint8_t row, std::pair<std::uint32_t, std::uint8_t> start) {
  char text[96];
  std::snprintf(text, sizeof text, "index entry (%c, %c) holds %u, which is not the start of a record",
                row, FirstIndexLetter + start.second, static_cast<unsigned>(start.first));
  return ReadOutcome::Damage(
      PairIndex::EntryOffset(row, static_cast<std::uint8_t>(FirstIndexLetter + start.second)), text);
}

// Every record from the first one.
ReadOutcome Scan(DictionaryFile& file, WordTable& table) {
  RecordStream stream(file.Block());
  if (Status status = stream.Start(FirstRecordOffset); status != 0) {
    return ReadOutcome::Failed(status);
  }
  std::uint8_t canonical[kCanonicalRoom];
  RecordStream::Step step;
  while ((step = stream.Next()) == RecordStream::Step::Record) {
    const DictionaryRecord& record = stream.Record();
    if (!table.MarkFound(canonical, CanonicalOfRecord(record.Word, canonical))) return {};
    if (int other = OtherCanonical(record, canonical); other != 0) {
      if (!table.MarkFound(canonical, other)) return {};
    }
  }
  return step == RecordStream::Step::End ? ReadOutcome{} : stream.Outcome();
}

// Row `row` for the words of `table` (all of that row), which start at
// the columns of `wanted`.
ReadOutcome SearchRow(DictionaryFile& file, std::uint8_t row, WordTable& table, ColumnMask wanted) {
  const PairIndex& index = file.Index();
  const std::uint32_t first = index.Get(row, FirstIndexLetter);
  if (first == 0) return {};  // the row never opened
  if (first < FirstRecordOffset) return BadRowStart(row, first, "the start of a record");
  const std::uint32_t end =
      row < LastIndexLetter ? index.Get(static_cast<std::uint8_t>(row + 1), FirstIndexLetter) : 0;

  // The columns wanted, by the offset they start at.
  std::array<std::pair<std::uint32_t, std::uint8_t>, IndexLetters> starts;
  int columnCount = 0;
  for (int column = 0; column < IndexLetters; ++column) {
    if ((wanted >> column & 1) == 0) continue;
    std::uint32_t start =
        index.Get(row, static_cast<std::uint8_t>(FirstIndexLetter + column));
    if (start != 0) starts[columnCount++] = {start, static_cast<std::uint8_t>(column)};
  }
  std::sort(starts.begin(), starts.begin() + columnCount);

  RecordStream stream(file.Block());
  if (Status status = stream.Start(first); status != 0) return ReadOutcome::Failed(status);
  std::uint8_t canonical[kCanonicalRoom];
  ColumnMask live = 0;
  int next = 0;
  std::size_t unfound = table.Size();
  for (bool firstRecord = true;; firstRecord = false) {
    RecordStream::Step step = stream.Next();
    const DictionaryRecord& record = stream.Record();
    if (step == RecordStream::Step::Failed) return stream.Outcome();
    if (step == RecordStream::Step::End) {
      if (next < columnCount) return NotARecordStart(row, starts[next]);
      return {};
    }
    if (firstRecord && record.Length != 1) {
      return BadRowStart(row, first, "the offset of a single-letter record");
    }
    // An entry the records have gone past without one starting there.
    while (next < columnCount && starts[next].first <= record.Offset) {
      if (starts[next].first != record.Offset) return NotARecordStart(row, starts[next]);
      live |= ColumnMask{1} << starts[next++].second;
    }
    if (end != 0 && record.Offset >= end) return {};
    // A word of another row: the words of this one are behind. A first
    // byte read from a code that overlaps may be a digit or a sign of no
    // row ("1st" reads as "üst"), which stops nothing.
    std::uint8_t lead = AccentFold(record.Word[0]);
    if (!firstRecord && record.CertainLead > 0 && lead != row && IsIndexLetter(lead)) return {};
    if (live == 0) continue;
    auto mark = [live, &unfound](LookupWord& word) {
      if (!word.Found && (live >> word.Column & 1)) {
        word.Found = true;
        --unfound;
      }
    };
    if (int group = table.Find(canonical, CanonicalOfRecord(record.Word, canonical)); group >= 0) {
      table.ForEachWord(group, mark);
    }
    if (int other = OtherCanonical(record, canonical); other != 0) {
      if (int group = table.Find(canonical, other); group >= 0) table.ForEachWord(group, mark);
    }
    if (unfound == 0) return {};
  }
}

// The positions of the words that can be in a dictionary, by row and then
// canonical form.
std::vector<std::uint32_t> SortedWords(std::span<const LookupWord> words) {
  std::vector<std::uint32_t> sorted;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!words[i].Canonical.empty() && !words[i].Found) sorted.push_back(static_cast<std::uint32_t>(i));
  }
  std::sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (words[a].Row != words[b].Row) return words[a].Row < words[b].Row;
    return words[a].Canonical < words[b].Canonical;
  });
  return sorted;
}

}  // namespace

LookupWord PrepareLookup(std::string_view word) {
  LookupWord out;
  if (word.empty() || word.size() > MaxWordLength) return out;
  out.Canonical = CanonicalOfWord(word);
  // Rebuilt words have at most 30 bytes.
  if (out.Canonical.size() > MaxWordLength) out.Canonical.clear();
  std::uint8_t row = AccentFold(static_cast<std::uint8_t>(word[0]));
  if (!IsIndexLetter(row)) return out;
  out.Row = row;
  if (word.size() > 1) {
    std::uint8_t second = AccentFold(static_cast<std::uint8_t>(word[1]));
    if (IsIndexLetter(second)) out.Column = static_cast<std::uint8_t>(second - FirstIndexLetter);
  }
  return out;
}

ReadOutcome LookUpThroughIndex(DictionaryFile& file, std::span<LookupWord> words) {
  std::vector<std::uint32_t> sorted = SortedWords(words);
  std::size_t runStart = 0;
  while (runStart < sorted.size()) {
    std::uint8_t row = words[sorted[runStart]].Row;
    std::size_t runEnd = runStart;
    ColumnMask wanted = 0;
    while (runEnd < sorted.size() && words[sorted[runEnd]].Row == row) {
      wanted |= ColumnMask{1} << words[sorted[runEnd]].Column;
      ++runEnd;
    }
    std::span<const std::uint32_t> run(sorted.data() + runStart, runEnd - runStart);
    WordTable table(words, run);
    ReadOutcome outcome = row == 0 ? Scan(file, table) : SearchRow(file, row, table, wanted);
    if (!outcome.Ok()) return outcome;
    runStart = runEnd;
  }
  return {};
}

ReadOutcome LookUpByScan(DictionaryFile& file, std::span<LookupWord> words) {
  std::vector<std::uint32_t> sorted = SortedWords(words);
  std::sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
    return words[a].Canonical < words[b].Canonical;
  });
  if (sorted.empty()) return {};
  WordTable table(words, sorted);
  return Scan(file, table);
}

}  // namespace lexiform
