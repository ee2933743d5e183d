// A run: words of the list in the one order of words (wordlist/word_order.h),
// each word once, with the bytes they need. A piece of the list becomes a
// run as soon as it is taken; runs are merged into one order when the list
// is written, and merged earlier, while the list is read, where that
// removes enough repeated words to be worth it.
//
// A run is sorted by its words' order keys, eleven bits a round from the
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

struct WordRun {
  std::vector<std::uint8_t> Bytes;
  std::vector<WordEntry> Words;

  WordBytes WordAt(std::size_t i) const { return WordOf(Bytes.data(), Words[i]); }
};

inline bool SameWord(WordBytes a, WordBytes b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

// The order of words, then of lines, for words whose keys are equal:
// negative, 0 or positive as `a` comes before, is, or comes after `b`.
int CompareEntries(const std::uint8_t* aBytes, const WordEntry& a, const std::uint8_t* bBytes,
                   const WordEntry& b);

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

// A run of the sorted `words`, whose bytes lie in `buffer`: their bytes
// are copied in the words' order, so that the merges read each run's
// bytes from the first to the last, as they read its entries; the entries
// are moved.
WordRun MakeRun(const std::uint8_t* buffer, std::vector<WordEntry> words);

}  // namespace lexiform::prepare
