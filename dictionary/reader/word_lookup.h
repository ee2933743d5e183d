// Looking words up in a dictionary file: through the index, as the
// editor's spelling checker does, or by reading every record. Many words
// are looked up together (lookup_batch.h): the records each row needs are
// read once for all of them, and a word matches by one hash look-up per
// record read.
//
// Through the index, the folded first byte of the word picks its row x and
// the folded second byte its column (column a for a one-letter word and
// for a second byte outside a to z). The row is read from its first
// record, entry (x, a), so that every word is rebuilt from the one before
// it; from the word's entry on, each record is compared, up to the record
// that opened the next row, the end of the file, or a word of another row
// (a first byte that folds to another letter): in a list in the one order
// of words no word of row x comes after it. Words that belong to no row
// (a first byte that folds to no letter: "1st", "'tis") are read past, so
// a row that holds some still finds its own words after them. A word that
// itself has no row is looked for in every record. That finds every word
// of a dictionary compiled from a list in the one order holding the
// one-letter words a to z; for any other list only the search of every
// record is sure. Both compare canonical forms (canonical_word.h).
//
// Only the header, the records of the rows asked for (or, for a search of
// every record, all records) and the block they pass through are read;
// memory does not grow with the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dictionary/reader/dictionary_file.h"
#include "dictionary/reader/lookup_batch.h"

namespace lexiform {

struct LookupWord {
  // The canonical form; empty for a word no dictionary can hold (no
  // bytes, or more than 30).
  std::string Canonical;
  // The row's letter, or 0 for a word that has no row.
  std::uint8_t Row = 0;
  // The column of the entry the search starts at, 0 for a to 25 for z.
  std::uint8_t Column = 0;
  bool Found = false;
};

// `word` is in code page 437, lower-cased (A to Z); any length.
LookupWord PrepareLookup(std::string_view word);

// Marks found each word of `batch` that is in the dictionary (words found
// already are not looked for again). A damaged record met on the way, or a
// read error, ends the search with that outcome.
ReadOutcome LookUpThroughIndex(DictionaryFile& file, LookupBatch& batch);
ReadOutcome LookUpByScan(DictionaryFile& file, LookupBatch& batch);

// The same for words prepared one by one: sets Found of each.
ReadOutcome LookUpThroughIndex(DictionaryFile& file, std::span<LookupWord> words);
ReadOutcome LookUpByScan(DictionaryFile& file, std::span<LookupWord> words);

}  // namespace lexiform
