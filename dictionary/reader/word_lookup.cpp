#include "dictionary/reader/word_lookup.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dictionary/accent_fold.h"
#include "dictionary/reader/canonical_hash.h"
#include "dictionary/reader/canonical_word.h"
#include "dictionary/reader/canonical_word_inline.h"

namespace lexiform {

namespace {

// Each column of a row is where the search of some words starts.
using ColumnMask = std::uint32_t;
static_assert(IndexLetters <= 32);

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
  return HashCanonical(bytes, length);
}

// The words of one search by canonical form: each distinct form has a
// slot of an open table, with the high half of its hash so that most
// records that are no word of the search are told without reading the
// batch, and the words that share it (a batch may hold a word many times)
// are chained from there. The table's memory is kept from one search to
// the next.
class WordTable {
 public:
  explicit WordTable(LookupBatch& batch) : batch_(batch) {}

  void Fill(std::span<const LookupBatch::WordId> words) {
    words_ = words;
    const std::size_t size = std::max(kSmallestTable, std::bit_ceil(2 * words.size()));
    slots_.assign(size, 0);
    next_.assign(words.size(), kNoWord);
    mask_ = size - 1;
    for (std::uint32_t at = 0; at < words.size(); ++at) {
      const std::string_view key = batch_.Canonical(words[at]);
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(key.data());
      const std::uint64_t hash = Hash(bytes, key.size());
      const std::size_t slot = Probe(bytes, key.size(), hash);
      if (slots_[slot] != 0) {
        // The same form as an earlier word: the words after the first of
        // it follow that one.
        const auto first = static_cast<std::uint32_t>(slots_[slot]) - 1;
        next_[at] = next_[first];
        next_[first] = at;
      } else {
        slots_[slot] = (hash & kTagMask) | (static_cast<std::uint64_t>(at) + 1);
      }
    }
    unfound_ = words.size();
  }

  // How many words of the search are not found yet.
  std::size_t Unfound() const { return unfound_; }

  // Marks found the words whose canonical form is the `length` bytes at
  // `canonical` and that `wanted` takes; false once every word is found.
  template <typename Wanted>
  bool MarkFound(const std::uint8_t* canonical, int length, Wanted wanted) {
    const auto size = static_cast<std::size_t>(length);
    const std::uint64_t entry = slots_[Probe(canonical, size, Hash(canonical, size))];
    if (entry == 0) return unfound_ != 0;
    for (auto at = static_cast<std::uint32_t>(entry) - 1; at != kNoWord; at = next_[at]) {
      const LookupBatch::WordId w = words_[at];
      if (!batch_.Found(w) && wanted(w)) {
        batch_.MarkFound(w);
        --unfound_;
      }
    }
    return unfound_ != 0;
  }

  bool MarkFound(const std::uint8_t* canonical, int length) {
    return MarkFound(canonical, length, [](LookupBatch::WordId) { return true; });
  }

 private:
  static constexpr std::uint64_t kTagMask = 0xFFFFFFFF00000000ull;
  static constexpr std::size_t kSmallestTable = 16;
  static constexpr std::uint32_t kNoWord = 0xFFFFFFFF;

  // The slot of the form `bytes` (`length` bytes, hash `hash`), or the
  // free slot where it would go.
  std::size_t Probe(const std::uint8_t* bytes, std::size_t length, std::uint64_t hash) const {
    for (std::size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
      const std::uint64_t entry = slots_[slot];
      if (entry == 0) return slot;
      if (((entry ^ hash) & kTagMask) != 0) continue;
      const std::string_view key =
          batch_.Canonical(words_[static_cast<std::uint32_t>(entry) - 1]);
      if (key.size() == length && std::memcmp(key.data(), bytes, length) == 0) return slot;
    }
  }

  LookupBatch& batch_;
  std::span<const LookupBatch::WordId> words_;  // the batch's positions of the words searched
  std::vector<std::uint64_t> slots_;      // tag and place in words_ + 1, or 0 for a free slot
  std::vector<std::uint32_t> next_;       // the next word of the same form, by place in words_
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

// Row `row` for the words of `table` (all of that row, in `batch`), which
// start at the columns of `wanted`.
ReadOutcome SearchRow(DictionaryFile& file, std::uint8_t row, const LookupBatch& batch,
                      WordTable& table, ColumnMask wanted) {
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
    const auto wantedHere = [&batch, live](LookupBatch::WordId w) {
      return (live >> batch.Column(w) & 1) != 0;
    };
    table.MarkFound(canonical, CanonicalOfRecord(record.Word, canonical), wantedHere);
    if (int other = OtherCanonical(record, canonical); other != 0) {
      table.MarkFound(canonical, other, wantedHere);
    }
    if (table.Unfound() == 0) return {};
  }
}

// The most words one search of a row takes: a row that more words of a
// batch start in is searched again for the rest, so that the table of a
// search stays within about 640 KiB whatever the batch holds.
constexpr std::size_t kMostWordsPerSearch = std::size_t{1} << 15;

// The words of `batch` still to be looked for (found words and words no
// dictionary can hold are left out), by row: the words that have no row
// first, then rows a to z, each in batch order.
std::vector<LookupBatch::WordId> WordsByRow(const LookupBatch& batch) {
  constexpr std::size_t kRows = 256;
  std::array<std::uint32_t, kRows + 1> firsts{};
  const auto searched = [&batch](LookupBatch::WordId id) {
    return !batch.Found(id) && !batch.Canonical(id).empty();
  };
  for (auto id = batch.First(); id != batch.End(); id = batch.Next(id)) {
    if (searched(id)) ++firsts[batch.Row(id) + 1];
  }
  for (std::size_t row = 0; row < kRows; ++row) firsts[row + 1] += firsts[row];
  std::vector<LookupBatch::WordId> byRow(firsts[kRows]);
  for (auto id = batch.First(); id != batch.End(); id = batch.Next(id)) {
    if (searched(id)) byRow[firsts[batch.Row(id)]++] = id;
  }
  return byRow;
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

ReadOutcome LookUpThroughIndex(DictionaryFile& file, LookupBatch& batch) {
  const std::vector<LookupBatch::WordId> byRow = WordsByRow(batch);
  WordTable table(batch);
  std::size_t runStart = 0;
  while (runStart < byRow.size()) {
    const std::uint8_t row = batch.Row(byRow[runStart]);
    std::size_t runEnd = runStart;
    ColumnMask wanted = 0;
    while (runEnd < byRow.size() && batch.Row(byRow[runEnd]) == row &&
           runEnd - runStart < kMostWordsPerSearch) {
      wanted |= ColumnMask{1} << batch.Column(byRow[runEnd]);
      ++runEnd;
    }
    table.Fill({byRow.data() + runStart, runEnd - runStart});
    ReadOutcome outcome =
        row == 0 ? Scan(file, table) : SearchRow(file, row, batch, table, wanted);
    if (!outcome.Ok()) return outcome;
    runStart = runEnd;
  }
  return {};
}

ReadOutcome LookUpByScan(DictionaryFile& file, LookupBatch& batch) {
  const std::vector<LookupBatch::WordId> words = WordsByRow(batch);
  WordTable table(batch);
  for (std::size_t start = 0; start < words.size(); start += kMostWordsPerSearch) {
    table.Fill({words.data() + start, std::min(kMostWordsPerSearch, words.size() - start)});
    if (ReadOutcome outcome = Scan(file, table); !outcome.Ok()) return outcome;
  }
  return {};
}

namespace {

// The words of `words` as a batch, searched by `search`, their answers
// copied back.
template <typename Search>
ReadOutcome LookUpWords(DictionaryFile& file, std::span<LookupWord> words, Search search) {
  LookupBatch batch;
  for (const LookupWord& word : words) batch.Add(word);
  ReadOutcome outcome = search(file, batch);
  auto id = batch.First();
  for (LookupWord& word : words) {
    word.Found = batch.Found(id);
    id = batch.Next(id);
  }
  return outcome;
}

}  // namespace

ReadOutcome LookUpThroughIndex(DictionaryFile& file, std::span<LookupWord> words) {
  return LookUpWords(file, words,
                     [](DictionaryFile& f, LookupBatch& b) { return LookUpThroughIndex(f, b); });
}

ReadOutcome LookUpByScan(DictionaryFile& file, std::span<LookupWord> words) {
  return LookUpWords(file, words,
                     [](DictionaryFile& f, LookupBatch& b) { return LookUpByScan(f, b); });
}

}  // namespace lexiform
