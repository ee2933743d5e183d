// RecordStream's two paths held against each other: a record whose bytes
// are all buffered is decoded from the buffer, any other one byte by byte.
// A block of fewer than MaxRecordBytes bytes sends every record down the
// byte-by-byte path; blocks of every size from MaxRecordBytes on put the
// end of the buffered bytes at every position of every record. Each read
// must give the same records, fields and bytes, the same damage at the
// same offset and the same position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "dictionary/reader/record_stream.h"
#include "dictionary/reader/tail_decoder.h"
#include "tests/dictionary/record_writer.h"
#include "tests/dictionary/word_lists.h"
#include "tests/support/fake_os.h"
#include "tests/support/test_block.h"

namespace lexiform {
namespace {

using testing::Bytes;

// Every byte through the byte-by-byte path.
constexpr std::uint16_t kByteByByte = 1;
// Block sizes that put the end of the buffer at every byte of the longest
// record, and the programs' own size.
constexpr std::uint16_t kFirstBuffered = RecordStream::MaxRecordBytes;
constexpr std::uint16_t kLastBuffered = kFirstBuffered + RecordStream::MaxRecordBytes + 8;
constexpr std::uint16_t kProgramBlock = 9980;

struct SeenRecord {
  std::uint32_t Offset;
  std::uint8_t Length;
  std::string Word;
  std::uint8_t CertainLead;
  std::uint8_t Shared;
  bool LeadFromOneLetter;
  std::string Bytes;
  bool operator==(const SeenRecord&) const = default;
};

struct StreamRead {
  std::vector<SeenRecord> Records;
  RecordStream::Step Last = RecordStream::Step::End;
  Status Error = 0;
  bool Damaged = false;
  std::uint64_t ProblemOffset = 0;
  std::string What;
  std::uint64_t Position = 0;
  bool operator==(const StreamRead&) const = default;
};

std::ostream& operator<<(std::ostream& out, const StreamRead& read) {
  out << read.Records.size() << " records, ";
  if (read.Damaged) return out << "damage at " << read.ProblemOffset << ": " << read.What;
  return out << "error " << read.Error << ", position " << read.Position;
}

// The records of `file` from `from` on, read through a block whose buffer
// holds `capacity` bytes.
StreamRead ReadThrough(const Bytes& file, std::uint16_t capacity,
                       std::uint32_t from = FirstRecordOffset) {
  testing::FakeOs os;
  os.SetFile("dict", file);
  testing::TestBlock block(capacity);
  StreamRead read;
  if (testing::OpenBlock(block, "dict", 0) != 0) {
    ADD_FAILURE() << "the file does not open";
    return read;
  }
  {
    RecordStream stream(block.get());
    stream.Start(from);
    while ((read.Last = stream.Next()) == RecordStream::Step::Record) {
      const DictionaryRecord& r = stream.Record();
      read.Records.push_back({r.Offset, r.Length, std::string(r.Word.View()), r.CertainLead,
                              r.Shared, r.LeadFromOneLetter,
                              std::string(reinterpret_cast<const char*>(stream.RecordBytes()),
                                          r.Length)});
    }
    const ReadOutcome& outcome = stream.Outcome();
    read.Error = outcome.Error;
    read.Damaged = outcome.Damaged;
    read.ProblemOffset = outcome.Problem.Offset;
    read.What = outcome.Problem.What;
    read.Position = stream.Position();
  }
  BufClose(block.get());
  return read;
}

// `file` read through every block size against the byte-by-byte read.
void ExpectSameThroughEveryBlock(const Bytes& file, const std::string& what,
                                 std::uint32_t from = FirstRecordOffset) {
  const StreamRead plain = ReadThrough(file, kByteByByte, from);
  for (std::uint16_t capacity = kFirstBuffered; capacity <= kLastBuffered; ++capacity) {
    ASSERT_EQ(ReadThrough(file, capacity, from), plain)
        << what << ", from " << from << ", block of " << capacity;
  }
  ASSERT_EQ(ReadThrough(file, kProgramBlock, from), plain) << what << ", from " << from;
}

// The most bytes `word` can read back as: a control byte reads as a
// doubled letter, a token character as its letters.
std::size_t ReadBackBound(const std::string& word) {
  std::size_t bound = 0;
  for (char c : word) {
    const auto byte = static_cast<std::uint8_t>(c);
    bound += byte < SingleLetterFlag ? MeaningOfTailCode(byte).Count : 1;
  }
  return bound;
}

// Lists with long words (records of up to 31 bytes), overlapping codes,
// plurals and shared beginnings, that read back as words of 30 bytes at
// most.
std::vector<std::string> MixedWords(std::mt19937& random, int count) {
  std::vector<std::string> words =
      testing::RandomWords(random, count, testing::kOverlappingAlphabet, "abc\x82\xE1\x05");
  const std::string letters = "edingentionablelyeratoriveqxz";
  for (std::string& word : words) {
    if (random() % 4 != 0) continue;
    word.clear();
    const std::size_t length = 18 + random() % 13;
    while (word.size() < length) word.push_back(letters[random() % letters.size()]);
  }
  std::erase_if(words, [](const std::string& word) { return ReadBackBound(word) > MaxWordLength; });
  return testing::AcceptedWords(words);
}

TEST(RecordStreamBufferTest, EveryBlockSizeReadsTheRecordsOfTheByteByBytePath) {
  std::mt19937 random(29);
  for (int round = 0; round < 12; ++round) {
    testing::CompiledWords compiled = testing::CompileWords(MixedWords(random, 120));
    const StreamRead plain = ReadThrough(compiled.File, kByteByByte);
    ASSERT_EQ(plain.Last, RecordStream::Step::End) << plain;
    ASSERT_GT(plain.Records.size(), 100u);
    ExpectSameThroughEveryBlock(compiled.File, "round " + std::to_string(round));
    // From the offsets the index names, as a lookup starts a row.
    for (std::uint32_t start : {compiled.Builder.Index.Get('b', 'a'),
                                compiled.Builder.Index.Get('c', 'a')}) {
      if (start != 0) ExpectSameThroughEveryBlock(compiled.File, "a row", start);
    }
  }
}

// The damaged record after a run of good ones, so that it lies well inside
// the buffered bytes, and followed by more unless the end of the file is
// what damages it.
struct DamagedRecord {
  const char* what;
  Bytes record;
  bool atTheEnd;
  std::uint32_t offset;  // of the problem, from the damaged record
  const char* says;
};

const DamagedRecord kDamagedRecords[] = {
    {"prefix byte at the end", {0x00}, true, 0, "the record is cut off by the end of the file"},
    {"tail without its last byte", {0x00, 0x61, 0x62}, true, 0,
     "the record is cut off by the end of the file"},
    {"prefix longer than the word before", {0x04, 0xE2}, false, 0,
     "prefix length 4 is longer than the previous word (3 bytes)"},
    {"byte 0x1E", {0x1E, 0xE2}, false, 0, "the byte 0x1E begins no kind of record"},
    {"byte 0x22", {0x22}, false, 0, "the byte 0x22 begins no kind of record"},
    {"byte 0x7F", {0x7F}, false, 0, "the byte 0x7F begins no kind of record"},
    {"word of 31 bytes", {0x00, 0x5E, 0x5E, 0x5E, 0x5E, 0x5E, 0x5E, 0x5E, 0x78, 0x79, 0xFA},
     false, 0, "the word is longer than 30 bytes"},
    {"31 bytes after a prefix", {0x03, 0x5E, 0x5E, 0x5E, 0x5E, 0x5E, 0x5E, 0x5E, 0xF9}, false, 0,
     "the word is longer than 30 bytes"},
    {"plural of a 30-byte word",
     {0x00, 0x5E, 0x5E, 0x5E, 0x5E, 0x5E, 0x5E, 0x5E, 0x78, 0xF8, 0x21}, false, 10,
     "the word is longer than 30 bytes"},
    {"empty word", {0x00, 0x80}, false, 0, "the record holds an empty word"},
};

// The seed, then "abc" again and again.
Bytes GoodRecords(int count) {
  Bytes records = {0xE1};
  for (int i = 0; i < count; ++i) {
    for (std::uint8_t byte : {0x00, 0x61, 0x62, 0xE3}) records.push_back(byte);
  }
  return records;
}

// A file with an all-zero index and the given records.
Bytes FileOf(const Bytes& records) {
  Bytes file(PairIndexSize + records.size(), 0);
  std::copy(records.begin(), records.end(), file.begin() + PairIndexSize);
  return file;
}

TEST(RecordStreamBufferTest, DamageIsFoundAtItsOffsetOnEitherPath) {
  for (const DamagedRecord& c : kDamagedRecords) {
    for (int before : {1, 40}) {
      Bytes records = GoodRecords(before);
      const std::uint32_t at = FirstRecordOffset + static_cast<std::uint32_t>(records.size());
      records.insert(records.end(), c.record.begin(), c.record.end());
      if (!c.atTheEnd) {
        const Bytes after = GoodRecords(40);
        records.insert(records.end(), after.begin(), after.end());
      }
      const Bytes file = FileOf(records);
      for (std::uint16_t capacity : {kByteByByte, kFirstBuffered, kProgramBlock}) {
        StreamRead read = ReadThrough(file, capacity);
        ASSERT_TRUE(read.Damaged) << c.what << ", block of " << capacity << ": " << read;
        EXPECT_EQ(read.ProblemOffset, at + c.offset) << c.what;
        EXPECT_EQ(read.What, c.says) << c.what;
        EXPECT_EQ(read.Records.size(), static_cast<std::size_t>(1 + before + (c.offset ? 1 : 0)))
            << c.what;
        EXPECT_EQ(read.Position, at + c.offset) << c.what;
      }
      ExpectSameThroughEveryBlock(file, c.what);
    }
  }
}

TEST(RecordStreamBufferTest, DamagedFilesGiveTheSameDamageOnEveryBlock) {
  std::mt19937 random(30);
  testing::CompiledWords compiled = testing::CompileWords(MixedWords(random, 60));
  for (int round = 0; round < 150; ++round) {
    Bytes file = compiled.File;
    const int flips = static_cast<int>(random() % 4);
    for (int i = 0; i < flips; ++i) {
      file[PairIndexSize + random() % (file.size() - PairIndexSize)] =
          static_cast<std::uint8_t>(random());
    }
    if (flips == 0 || random() % 2 == 0) {
      file.resize(PairIndexSize + random() % (file.size() - PairIndexSize + 1));
    }
    ExpectSameThroughEveryBlock(file, "round " + std::to_string(round));
  }
}

// A read error at a refill ends the read the same way wherever it falls.
TEST(RecordStreamBufferTest, AReadErrorStopsBothPathsAlike) {
  std::mt19937 random(31);
  testing::CompiledWords compiled = testing::CompileWords(MixedWords(random, 80));
  for (std::uint16_t capacity : {kByteByByte, kFirstBuffered, kLastBuffered}) {
    for (std::size_t failing = 2; failing < 6; ++failing) {
      testing::FakeOs os;
      os.SetFile("dict", compiled.File);
      os.FailNth(testing::OsCall::Read, failing, EIO);
      testing::TestBlock block(capacity);
      ASSERT_EQ(testing::OpenBlock(block, "dict", 0), 0);
      RecordStream stream(block.get());
      stream.Start(FirstRecordOffset);
      RecordStream::Step step;
      std::size_t records = 0;
      while ((step = stream.Next()) == RecordStream::Step::Record) ++records;
      EXPECT_EQ(step, RecordStream::Step::Failed);
      EXPECT_EQ(stream.Outcome().Error, EIO) << "block of " << capacity;
      EXPECT_FALSE(stream.Outcome().Damaged);
      EXPECT_LT(records, compiled.Results.size());
      BufClose(block.get());
    }
  }
}

}  // namespace
}  // namespace lexiform
