// The record encoder: turns one accepted word into its WordRecord, coded
// against the word before it, and appends the record to the dictionary file.
//
// A one-letter word becomes one byte (the letter OR 0x80); the previous word
// followed by "s" becomes the plural byte 0x21; every other word becomes a
// front-coded record: the number of leading bytes shared with the previous
// word, then the rest of the word with ten common letter groups, doubled
// letters and accented bytes coded in one byte each, the last byte flagged
// with bit 7. The encoder keeps nothing between words but the previous
// word, which the caller holds.
#pragma once

#include <cstdint>

#include "buffile/file_block.h"
#include "buffile/word_string.h"
#include "dictionary/dictionary_format.h"
#include "dictionary/writer/tail_encoder.h"

namespace lexiform {

enum class RecordResult {
  Counted,     // a plural or front-coded record was written
  NotCounted,  // a single-letter record was written
  // The tail holds a byte above 0xA8. The prefix byte has been handed to
  // BufWrite and nothing more; the caller ends the run.
  InvalidCharacter,
};

// Message of the invalid-character condition; the word's number follows.
inline constexpr char InvalidCharacterMessage[] = "Invalid character in word ";

// Builds the record of `CurWord` (1 to 30 bytes, lower-cased, different
// from `PrevWord`) and writes it to `OutputFile`: one write for a one-byte
// record, for a front-coded record one write of the prefix byte and one of
// the tail. When the output buffer has room to spare, the record is built
// in it (BufReserve, BufCommit), which leaves the block and the file as
// those writes would. `PrevWord` becomes the word. `LastWriteStatus`
// receives the status of the record's last write; when the prefix byte's
// write fails, the tail is not written and that failure is the status.
RecordResult EncodeWordRecord(const WordString& CurWord, std::uint8_t CurLength,
                              WordString& PrevWord, std::uint8_t PrevLength,
                              FileBlock* OutputFile, Status& LastWriteStatus);
// Bytes a record is built in: the prefix byte and the room the tail coder
// needs.
inline constexpr std::uint16_t RecordRoom = 1 + TailCodeRoom;
// The record that EncodeRecordAfter writes, built in `Room`, which has
// RecordRoom bytes: returns its size, or -1 when the tail holds a byte
// above 0xA8 (`Room[0]` then holds the prefix byte, the one byte the
// writes would have handed on).
inline int BuildRecordInRoom(const WordString& CurWord, std::uint8_t CurLength,
                             std::uint8_t Shared, std::uint8_t PrevLength, std::uint8_t* Room);
// The record of `CurWord` as EncodeWordRecord writes it, for a caller that
// has already taken `Shared`, the leading bytes the word shares with the
// word before it (of `PrevLength` bytes), and keeps that word itself.
// `RecordSize` receives the bytes of a written record (prefix byte
// included), so that its offset follows from the position after it.
RecordResult EncodeRecordAfter(const WordString& CurWord, std::uint8_t CurLength,
                               std::uint8_t Shared, std::uint8_t PrevLength,
                               FileBlock* OutputFile, Status& LastWriteStatus,
                               std::uint8_t& RecordSize);

}  // namespace lexiform

#include "dictionary/writer/word_record_inline.h"
