// The index builder: fills the PairIndex, the 26 x 26 table of file offsets
// that heads every dictionary file, as the words go into the file.
//
// The builder is told about every word just before its record is written
// and asks the output block where that record will begin. A row opens at a
// single-letter word (one row per such word, in order a to z); within the
// row, columns fill forward as the second letters of the following words
// advance; a row is closed, its remaining columns set, when the next row
// opens or when the builder is finished. The builder owns the table and its
// row and column state; entries are little-endian, as in the file.
//
// This header is the contract; the bodies of IndexWord and
// IndexNextWordSetsEntries, one of which runs for every word, are in
// pair_index_inline.h, which it includes at its end.
#pragma once

#include <array>
#include <cstdint>

#include "buffile/file_block.h"
#include "buffile/word_string.h"
#include "dictionary/dictionary_format.h"

namespace lexiform {

struct IndexBuilder {
  PairIndex Index;
  std::uint8_t NextRow = FirstIndexLetter;  // the row the next one-letter word opens
  std::uint8_t CurRow = FirstIndexLetter;   // the row whose columns are filling
  std::uint8_t NextCol = FirstIndexLetter + 1;  // first column of CurRow not yet set
  std::uint32_t LastPos = 0;  // offset obtained by the latest IndexWord
  // Status of the latest IndexWord's BufTell. A caller that must not write
  // entries from a stale offset checks it.
  Status LastTellStatus = 0;
};

// Zeroes the table and waits for row a.
void IndexInit(IndexBuilder& Builder);

// IndexWord's entries for a word of 1 to 30 bytes, once LastPos is set:
// a one-letter word opens a row, a word of the current row whose second
// letter is past the columns set so far sets columns.
void IndexEntries(IndexBuilder& Builder, const WordString& Word);

// Notes `Word` (lower-cased, whole, before its record is written), whose
// record will begin at the output's current write position. Returns false
// only for a word longer than 30 bytes, which changes no entry; the
// compiler never hands it one (its line reader skips such lines) and ends
// the run without a message if it did. A failed BufTell
// does not stop the word: its entries get the previous word's offset, and
// the failure is kept in LastTellStatus.
inline bool IndexWord(IndexBuilder& Builder, const WordString& Word,
                      FileBlock* OutputFile);

// IndexWord for the compiler's loop, in two steps, so that the loop asks
// for the record's offset only when an entry needs it. The word has 1 to
// 30 bytes and its first `Shared` bytes are those of the word noted before
// it; a word that shares two bytes sets no entry, as the word before it
// set any there were. A word for which IndexNextWordSetsEntries holds is
// then noted by IndexWordAt with the offset of its record (LastPos takes
// it); every other word needs nothing more.
inline bool IndexNextWordSetsEntries(const IndexBuilder& Builder, const WordString& Word,
                                     std::uint8_t Shared);
void IndexWordAt(IndexBuilder& Builder, const WordString& Word, std::uint32_t Offset);
// Sets LastPos to the offset of the record of `RecordSize` bytes that
// ends at the output's current write position: the last word of the
// compiler's loop, before IndexFinish. Returns the tell's status.
Status IndexLastRecord(IndexBuilder& Builder, FileBlock* OutputFile, std::uint8_t RecordSize);
// Closes the last row: its remaining columns get the offset of the last
// word noted.
void IndexFinish(IndexBuilder& Builder);

}  // namespace lexiform

#include "dictionary/writer/pair_index_inline.h"
