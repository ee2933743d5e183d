// A run: words of the list in the one order of words (wordlist/word_order.h),
// each word once, with the bytes they need. A piece of the list becomes a
// run as soon as it is taken; runs are merged into one order when the list
// is written, and merged earlier, while the list is read, where that
// removes enough repeated words to be worth it.
//
// A run holds its words as records, one after another in their order: the
// word's length, its line (four bytes, as the machine holds them) and its
// bytes. A word's place in its run is found by reading the records before
// it, so a word held costs its bytes and five more; the place of every
// RunMarkEvery-th record is kept, for the searches of the merges.
//
// A piece is sorted by its words' order keys, eleven bits a round from the
// lowest (a stable radix sort), and only words whose keys are equal are
// compared further. Of two equal words the one of the lower line comes
// first: it is the one kept, and the other is a duplicate of it.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "dictionary/storable_word.h"
#include "programs/prepare/drop_log.h"
#include "programs/prepare/early_repeats.h"
#include "programs/prepare/word_entry.h"

namespace lexiform::prepare {

// Bytes of a record before its word's: the length and the line.
inline constexpr std::size_t RecordHead = 5;
// Records from one kept place to the next.
inline constexpr std::size_t RunMarkEvery = 32;

inline WordBytes RecordWord(const std::uint8_t* record) {
  return {record + RecordHead, record[0]};
}
inline std::uint32_t RecordLine(const std::uint8_t* record) {
  std::uint32_t line;
  std::memcpy(&line, record + 1, sizeof line);
  return line;
}
inline const std::uint8_t* NextRecord(const std::uint8_t* record) {
  return record + RecordHead + record[0];
}
// Writes the record of `word` from `line` at `out`, which has room for
// RecordHead + word.size() bytes; returns where the next record goes.
inline std::uint8_t* WriteRecord(std::uint8_t* out, WordBytes word, std::uint32_t line) {
  out[0] = static_cast<std::uint8_t>(word.size());
  std::memcpy(out + 1, &line, sizeof line);
  std::memcpy(out + RecordHead, word.data(), word.size());
  return out + RecordHead + word.size();
}

struct WordRun {
  std::vector<std::uint8_t> Bytes;   // the records
  std::vector<std::size_t> Marks;    // where record i * RunMarkEvery begins
  std::size_t Count = 0;             // records

  // Appends the record of `word` from `line`; the caller keeps the order.
  void Add(WordBytes word, std::uint32_t line) {
    if (Count % RunMarkEvery == 0) Marks.push_back(Bytes.size());
    const std::size_t at = Bytes.size();
    Bytes.resize(at + RecordHead + word.size());
    WriteRecord(Bytes.data() + at, word, line);
    ++Count;
  }
  const std::uint8_t* Begin() const { return Bytes.data(); }
  const std::uint8_t* End() const { return Bytes.data() + Bytes.size(); }
};

inline bool SameWord(WordBytes a, WordBytes b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

// The order of words, then of lines, for words whose keys are equal:
// negative, 0 or positive as `a` comes before, is, or comes after `b`.
int CompareEntries(const std::uint8_t* aBytes, const WordEntry& a, const std::uint8_t* bBytes,
                   const WordEntry& b);
// The same for two records.
int CompareRecords(const std::uint8_t* a, const std::uint8_t* b);

// Room a sort works in, kept from one sort to the next.
struct SortRoom {
  struct KeyedEntry {
    std::uint64_t Key;
    WordEntry Entry;
  };
  std::vector<KeyedEntry> Keyed;
  std::vector<KeyedEntry> Spare;
  std::vector<std::uint32_t> Count;
};

// Whether `words`, whose bytes are in `bytes`, are in the order of words
// and lines.
bool InOrder(const std::uint8_t* bytes, std::span<const WordEntry> words);

// Sorts `words`, whose bytes are in `bytes`, into the order of words and
// lines; words already in order are left as they are.
void SortWords(const std::uint8_t* bytes, std::span<WordEntry> words, SortRoom& room);
// The plain twin: one comparison sort by the order of words alone.
void SortWordsByComparison(const std::uint8_t* bytes, std::span<WordEntry> words);

// Removes each word that follows an equal one from sorted `words` and
// holds it in `repeats` as a duplicate of that one.
void RemoveRepeats(const std::uint8_t* bytes, std::vector<WordEntry>& words,
                   EarlyRepeats& repeats);

// The report's reason for a duplicate of the word at `firstLine`.
std::string DuplicateDetail(std::uint32_t firstLine);
// Logs the word at `line` as a duplicate of the same word at `firstLine`.
void LogDuplicate(WordBytes word, std::uint32_t line, std::uint32_t firstLine, DropLog& log);
// Logs the word at `line` as not kept after `previous`, for the reason
// `check` (CheckKeptWord) gives.
void LogNotKept(WordBytes word, std::uint32_t line, const KeptWord& check, WordBytes previous,
                DropLog& log);

// A run of the sorted `words`, whose bytes lie in `buffer`: their records
// are written in the words' order, so that the merges read each run from
// its first byte to its last.
WordRun MakeRun(const std::uint8_t* buffer, std::span<const WordEntry> words);

}  // namespace lexiform::prepare
