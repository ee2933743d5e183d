// The reader against the documented records, against the encoder on
// generated lists, and on damaged and random bytes.
#include <gtest/gtest.h>

#include <random>

#include "dictionary/reader/canonical_word.h"
#include "tests/dictionary/dictionary_reading.h"
#include "tests/dictionary/record_writer.h"
#include "tests/dictionary/word_lists.h"

namespace lexiform {
namespace {

using testing::Bytes;
using testing::CompileWords;
using testing::ReadAll;
using testing::ReadBack;
using testing::WordsOf;

// A file with an all-zero index and the given records.
Bytes FileOf(const Bytes& records) {
  // The reader passes over zero entries, so a case can give any records without an index to match
  // them.
  Bytes file(PairIndexSize + records.size(), 0);
  std::copy(records.begin(), records.end(), file.begin() + PairIndexSize);
  return file;
}

struct ReadCase {
  const char* what;
  Bytes records;
  std::vector<std::string> words;
};

// A longer record is a prefix length and then tail codes, the last one with its top bit set. In 00
// 62 22 72 0F ED nothing is shared, then come b, ed, r, the 15th letter doubled and m, giving
// bedroom. 21 alone repeats the previous word with an s, and 02 80 keeps two bytes and adds none.
// Codes such as 33 and 58 read as the bytes 0x50 higher, 83 and A8. A lone byte with the top bit
// set is a whole word.
const ReadCase kReadCases[] = {
    {"at at the end", {0xE1, 0x00, 0x63, 0xAB}, {"a", "cat"}},
    {"ed inside, doubled o", {0xE1, 0x00, 0x62, 0x22, 0x72, 0x0F, 0xED}, {"a", "bedroom"}},
    {"at before ed", {0xE1, 0x00, 0x72, 0x2B, 0xA2}, {"a", "rated"}},
    {"every token", {0xE1, 0x00, 0x22, 0x23, 0x24, 0x25, 0x5E, 0x26, 0x2A, 0x2B, 0x28, 0xA9},
     {"a", "edingentionablelyeratorive"}},
    {"able flagged at the end", {0xE1, 0x00, 0x72, 0x65, 0xDE}, {"a", "reable"}},
    {"three and four equal letters", {0xE1, 0x00, 0x1A, 0xFA, 0x00, 0x13, 0x93},
     {"a", "zzz", "ssss"}},
    {"plural and empty tail", {0xE1, 0x00, 0x61, 0x62, 0xE3, 0x21, 0x02, 0x80},
     {"a", "abc", "abcs", "ab"}},
    {"prefix of the previous word", {0xE1, 0xE2, 0x01, 0x28, 0xA2, 0x01, 0x31, 0x72, 0xEF},
     {"a", "b", "bored", "b\x81ro"}},
    {"accent codes read as accented bytes", {0xE1, 0x01, 0x33, 0xE4, 0x00, 0x41, 0xD8},
     {"a", "a\x83" "d", "\x91\xA8"}},
    {"codes without overlap", {0xE1, 0x00, 0x27, 0x2D, 0xFA, 0x00, 0x00, 0xA1},
     {"a", "'-z", std::string("\0!", 2)}},
    {"control bytes read as doubled letters, prefix counted as compiled",
     {0xE1, 0x01, 0x01, 0xF8, 0x02, 0xF9}, {"a", "aaax", "aay"}},
    {"token characters read as their letters", {0xE1, 0x01, 0x74, 0x26, 0xF4, 0x03, 0xF5},
     {"a", "atlyt", "atlu"}},
    {"single-letter records", {0xE1, 0x82, 0xB3, 0xC1, 0xFA, 0xFF},
     {"a", "\x82", "3", "\xC1", "z", "\x7F"}},
    {"a one-letter word's byte goes on into the next", {0xE1, 0x85, 0x01, 0xE2},
     {"a", "\x85", "\x85" "b"}},
};

TEST(ReaderTest, ReadsTheDocumentedRecords) {
  for (const ReadCase& c : kReadCases) {
    ReadBack d = ReadAll(FileOf(c.records));
    ASSERT_TRUE(d.Outcome.Ok()) << c.what << ": " << DescribeProblem(d.Outcome.Problem);
    // A prefix counts bytes of the previous word as it was read, not its codes: after atlyt, whose
    // ly came from one code, 03 F5 keeps atl and gives atlu.
    EXPECT_EQ(WordsOf(d), c.words) << c.what;
  }
}

TEST(ReaderTest, OffsetsAndLengthsTileTheRecords) {
  // These are a, abbey, abbeys and acting, in records of 1, 4, 1 and 4 bytes.
  ReadBack d = ReadAll(FileOf({0xE1, 0x01, 0x02, 0x65, 0xF9, 0x21, 0x01, 0x63, 0x74, 0xA3}));
  ASSERT_TRUE(d.Outcome.Ok());
  ASSERT_EQ(d.Records.size(), 4u);
  std::uint32_t at = FirstRecordOffset;
  for (const DictionaryRecord& r : d.Records) {
    // Each record must start where the one before ended, so a gap or an overlap fails here, and
    // the final sum of 10 shows that no byte was left over.
    EXPECT_EQ(r.Offset, at);
    at += r.Length;
  }
  EXPECT_EQ(at, FirstRecordOffset + 10);
}

// Words as the encoder writes them come back byte for byte, when they hold
// no overlapping code; canonical forms agree for every word.
TEST(ReaderTest, GeneratedListsComeBackAsCompiled) {
  std::mt19937 random(9);
  for (int round = 0; round < 200; ++round) {
    // Words and records are paired one to one below, so the list may hold only words that get a
    // record.
    std::vector<std::string> words = testing::AcceptedWords(
        testing::RandomWords(random, 40, testing::kPlainAlphabet));
    auto compiled = CompileWords(words);
    ReadBack d = ReadAll(compiled.File);
    ASSERT_TRUE(d.Outcome.Ok()) << DescribeProblem(d.Outcome.Problem);
    std::vector<std::string> read = WordsOf(d);
    // The extra record is the seed "a" that the compiler writes first; it is removed before the
    // lists are compared.
    ASSERT_EQ(read.size(), words.size() + 1);
    EXPECT_EQ(read.front(), "a");
    read.erase(read.begin());
    EXPECT_EQ(read, words);
  }
}

// Digits against accents, and one-letter words of any byte but the control
// bytes and signs below 0x29 (which the reader takes for accented bytes
// and which then read differently in the words that share them).
TEST(ReaderTest, OverlappingCodesKeepTheCanonicalForm) {
  std::string kOneByteWords = "abcdefghijklmnopqrstuvwxyz0123456789";
  // The counter is an int because an 8-bit one would wrap from 0xFF to 0 and the loop would not
  // end.
  for (int b = 0x80; b <= 0xFF; ++b) kOneByteWords.push_back(static_cast<char>(b));
  std::mt19937 random(10);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> words = testing::AcceptedWords(
        testing::RandomWords(random, 40, testing::kDigitAlphabet, kOneByteWords));
    auto compiled = CompileWords(words);
    ReadBack d = ReadAll(compiled.File);
    ASSERT_TRUE(d.Outcome.Ok());
    // This has to stop the test on failure, since the loop below indexes Records by the length of
    // words.
    ASSERT_EQ(d.Records.size(), words.size() + 1);
    for (std::size_t i = 0; i < words.size(); ++i) {
      // The bytes themselves may differ: code 31 is written for \x81 but is also the digit 1, and
      // it reads back as the accented byte. The canonical form treats both alike. Index i + 1
      // steps over the seed.
      EXPECT_EQ(CanonicalOfReadWord(d.Records[i + 1].Word.View()), CanonicalOfWord(words[i]))
          << "word " << i;
    }
  }
}

// The offset counts from the start of the file, and says needs to be only a part of the message.
struct DamageCase {
  const char* what;
  Bytes file;  // whole file
  std::uint32_t offset;
  const char* says;
};

// The file is taken by value, so the caller's copy stays as it was. The value goes in low byte
// first: entry 3 with 2706 puts 92 0A 00 00 at bytes 12 to 15.
Bytes WithEntry(Bytes file, int entry, std::uint32_t value) {
  for (int i = 0; i < PairIndexEntrySize; ++i) {
    file[static_cast<std::size_t>(entry * PairIndexEntrySize + i)] =
        static_cast<std::uint8_t>(value >> (8 * i));
  }
  return file;
}

// Damage in a record is placed at the record's first byte, not at the byte that is wrong, and
// damage in the index at the entry's first byte, so entry 26 gives 104. In the plural case the
// good record at 2705 takes 10 bytes and its word is 7 * 4 + 2 = 30 long, so the plural at 2715
// would make 31.
TEST(ReaderTest, DamageIsReportedWithItsOffset) {
  const DamageCase cases[] = {
      {"empty file", {}, 0, "fewer than the 2704"},
      {"header cut short", Bytes(2703, 0), 2703, "fewer than the 2704"},
      {"prefix byte at the end", FileOf({0xE1, 0x00}), 2705, "cut off"},
      {"tail without its last byte", FileOf({0xE1, 0x00, 0x61, 0x62}), 2705, "cut off"},
      {"prefix longer than the word before", FileOf({0xE1, 0x02, 0xE2}), 2705,
       "prefix length 2 is longer than the previous word (1 bytes)"},
      {"prefix against no word", FileOf({0x01, 0xE2}), 2704, "prefix length 1"},
      {"byte 0x1E", FileOf({0xE1, 0x1E, 0xE2}), 2705, "0x1E begins no kind of record"},
      {"byte 0x20", FileOf({0xE1, 0x20}), 2705, "0x20 begins no kind of record"},
      {"byte 0x22", FileOf({0xE1, 0x22}), 2705, "0x22 begins no kind of record"},
      {"byte 0x7F", FileOf({0xE1, 0xE2, 0x7F}), 2706, "0x7F begins no kind of record"},
      {"word of 31 bytes",
       FileOf({0xE1, 0x00, 0x5E, 0x5E, 0x5E, 0x5E, 0x5E, 0x5E, 0x5E, 0x78, 0x79, 0xFA}),
       2705, "longer than 30 bytes"},
      {"plural of a 30-byte word",
       FileOf({0xE1, 0x00, 0x5E, 0x5E, 0x5E, 0x5E, 0x5E, 0x5E, 0x5E, 0x78, 0xF8, 0x21}), 2715,
       "longer than 30 bytes"},
      {"empty word", FileOf({0xE1, 0x00, 0x80}), 2705, "empty word"},
      {"entry inside a record", WithEntry(FileOf({0xE1, 0x00, 0x61, 0xE2}), 3, 2706), 12,
       "index entry (a, d) holds 2706, which is not the start of a record"},
      {"entry past the end", WithEntry(FileOf({0xE1}), 675, 2705), 2700, "index entry (z, z)"},
      {"entry inside the index", WithEntry(FileOf({0xE1}), 26, 4), 104, "index entry (b, a)"},
  };
  for (const DamageCase& c : cases) {
    ReadBack d = ReadAll(c.file);
    ASSERT_TRUE(d.Outcome.Damaged) << c.what;
    EXPECT_EQ(d.Outcome.Problem.Offset, c.offset) << c.what;
    EXPECT_NE(d.Outcome.Problem.What.find(c.says), std::string::npos)
        << c.what << ": " << d.Outcome.Problem.What;
  }
}

// Whatever the bytes, the reader stays inside the file and its words (the
// sanitizer build watches) and names an offset inside the file.
TEST(ReaderTest, RandomAndMutatedFilesFailCleanly) {
  std::mt19937 random(11);
  auto compiled = CompileWords(testing::AcceptedWords(
      testing::RandomWords(random, 60, testing::kOverlappingAlphabet)));
  for (int round = 0; round < 3000; ++round) {
    Bytes file = compiled.File;
    // Every third round keeps the compiled index and puts up to 63 random bytes after it. The
    // other rounds overwrite four bytes anywhere, index included, and half of those also cut the
    // file.
    if (round % 3 == 0) {
      file.resize(PairIndexSize + random() % 64);
      for (std::size_t i = PairIndexSize; i < file.size(); ++i) {
        file[i] = static_cast<std::uint8_t>(random());
      }
    } else {
      for (int flips = 0; flips < 4; ++flips) {
        file[random() % file.size()] = static_cast<std::uint8_t>(random());
      }
      // The + 1 lets the new size be anything from zero to the full length, so files shorter than
      // the index occur too.
      if (round % 3 == 2) file.resize(random() % (file.size() + 1));
    }
    ReadBack d = ReadAll(file);
    // Bad bytes must be reported as damage and not as a system error.
    EXPECT_EQ(d.Outcome.Error, 0);
    // Damage is not demanded, because a changed file may still read as a valid one.
    if (d.Outcome.Damaged) {
      // Equality is allowed because a file shorter than the index is reported at its own length,
      // as the case of 2703 bytes shows.
      EXPECT_LE(d.Outcome.Problem.Offset, file.size());
    }
    // Records read before the damage are kept, and they must respect the limits as well.
    for (const DictionaryRecord& r : d.Records) {
      EXPECT_GE(r.Word.Length(), MinWordLength);
      EXPECT_LE(r.Word.Length(), MaxWordLength);
      EXPECT_LE(r.Offset + r.Length, file.size());
    }
  }
}

}  // namespace
}  // namespace lexiform
