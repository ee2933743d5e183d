// The records of a dictionary read one after another: the inverse of the
// compiler, from any record offset, through the buffered file facility.
// Only the record read last is held, and the next one is rebuilt over it,
// so memory does not grow with the file.
//
// Words come back in the compiler's input form: where a code could stand
// for an accented byte or for something else, the accented byte 0x80 to
// 0xA8 is taken (tail_decoder.h). That is the form a word list holds, so a
// list compiled, read back and compiled again gives the same file as long
// as its words use no overlapping codes. To compare words, use their
// canonical forms (canonical_word.h): two words are the same in a
// dictionary exactly when their canonical forms are equal.
//
// A damaged record is reported with its file offset and what is wrong
// there; no word grows past its 30 bytes, and a file that goes on past the
// 32-bit offsets of the index is damaged.
//
// A record whose bytes are all buffered is decoded from the block's buffer
// in place (record_stream_inline.h); one that may reach past them, and the
// end of the file, byte by byte through the facility. Both give the same
// records and the same damage.
#pragma once

#include <cstdint>
#include <string>

#include "buffile/block_cursor.h"
#include "buffile/file_block.h"
#include "buffile/word_string.h"
#include "dictionary/dictionary_format.h"

namespace lexiform {

struct DictionaryRecord {
  std::uint32_t Offset = 0;  // file offset of the record's first byte
  std::uint8_t Length = 0;   // bytes of the record
  WordString Word;           // 1 to 30 bytes, in input form
  // How many leading bytes of Word (0 to 2) are certainly the compiled
  // word's own: none of them came from a code that overlaps.
  std::uint8_t CertainLead = 0;
  // How many leading bytes of Word were taken over from the previous word:
  // the prefix length, the whole previous word for a plural record, 0 for
  // a single-letter record.
  std::uint8_t Shared = 0;
  // Whether Word[0] is the byte of a single-letter record, the record's
  // own or taken over through the prefix or a plural record. Such a byte
  // from 0x80 to 0xA8 stands as well for the byte 0x80 lower (a one-letter
  // word of 0x00 to 0x28, such as "'"), which the words that take it over
  // then hold.
  bool LeadFromOneLetter = false;
};

struct DictionaryProblem {
  std::uint64_t Offset = 0;
  std::string What;
};

// "offset N: what", the form in which the programs report a problem.
std::string DescribeProblem(const DictionaryProblem& problem);

// What a read of a dictionary came to: done, the system's error of a
// failed open or read, or damage in the file.
struct ReadOutcome {
  Status Error = 0;
  bool Damaged = false;
  DictionaryProblem Problem;

  bool Ok() const { return Error == 0 && !Damaged; }
  static ReadOutcome Failed(Status error) { return {error, false, {}}; }
  static ReadOutcome Damage(std::uint64_t offset, std::string what) {
    return {0, true, {offset, std::move(what)}};
  }
};

// Offsets in a dictionary are 32-bit: a file longer than this is damaged.
inline constexpr std::uint64_t MaxDictionarySize = 0xFFFFFFFFull;
// The description of such a file.
extern const char FileTooLargeText[];

class RecordStream {
 public:
  // Reads from `block`, a dictionary open for reading, whose read position
  // the stream moves: it keeps the position in a ReadCursor and leaves the
  // block up to date when it ends.
  explicit RecordStream(FileBlock* block) : block_(block), cursor_(block) {}
  ~RecordStream() { cursor_.Sync(); }
  RecordStream(const RecordStream&) = delete;
  RecordStream& operator=(const RecordStream&) = delete;

  // Reads on from `offset`, with no word before the first record there
  // (right for the seed at 2704 and for every single-letter record).
  // `positioned` says the block's read position is `offset` already.
  Status Start(std::uint32_t offset, bool positioned = false);

  enum class Step { Record, End, Failed };
  // Reads the next record: Record (then Record() is it), End at the end of
  // the file, or Failed with Outcome() telling the damage or the read
  // error. After Failed, Record() holds no record.
  inline Step Next();
  const DictionaryRecord& Record() const { return record_; }

  // The offset of the next record.
  std::uint64_t Position() const { return at_; }
  // The bytes of the record Next gave last, valid until the next call.
  const std::uint8_t* RecordBytes() const { return recordBytes_; }
  const ReadOutcome& Outcome() const { return outcome_; }

  // The most bytes a record can take: its first byte, then one tail byte
  // for each byte of the word at most (every code stands for one byte or
  // more), with room to spare.
  static constexpr int MaxRecordBytes = 1 + 2 * MaxWordLength;

 private:
  enum class Problem { NoKindOfRecord, PrefixTooLong, EmptyWord, TooLong };

  // Next where MaxRecordBytes are buffered: the record decoded from the
  // buffer in place, without a call per byte.
  inline Step NextBuffered();
  // Next one byte at a time, through the facility where the buffered
  // bytes end: the plain form the buffered one is held against.
  Step NextByteByByte();
  // One byte of the record; false at the end of the file or on an error,
  // which then stands in outcome_. The buffered bytes are taken inline.
  inline bool Byte(std::uint8_t& byte, bool first);
  bool ByteFromBlock(std::uint8_t& byte, bool first);
  // Damage at the record being read; `value` is the byte or the prefix
  // length the problem is about.
  Step Fail(Problem problem, int value = 0);
  // The buffered path's damage, after `taken` bytes of the record.
  Step FailBuffered(int taken, Problem problem, int value = 0);
  bool Append(const std::uint8_t* bytes, int count, bool overlaps);
  Step DecodeFrontCoded(std::uint8_t prefix);

  FileBlock* block_;
  ReadCursor cursor_;
  std::uint64_t at_ = 0;  // offset of the record being read
  int taken_ = 0;         // bytes of it read so far, byte by byte
  std::uint8_t bytes_[MaxRecordBytes] = {};
  const std::uint8_t* recordBytes_ = bytes_;
  // The record read last, which the next one is rebuilt over in place:
  // the bytes it shares with the one before stay where they are.
  DictionaryRecord record_;
  std::uint8_t* word_ = nullptr;  // the text of the word being rebuilt
  int length_ = 0;
  std::uint8_t certain_ = 0;
  bool certainRun_ = true;
  ReadOutcome outcome_;
};

}  // namespace lexiform

#include "dictionary/reader/record_stream_inline.h"
