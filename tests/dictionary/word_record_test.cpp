// Records of the encoder, byte for byte.
#include <gtest/gtest.h>

#include <random>

#include "dictionary/writer/word_record.h"
#include "tests/dictionary/word_lists.h"
#include "tests/support/fake_os.h"
#include "tests/support/test_block.h"

namespace lexiform {
namespace {

using testing::Bytes;
using testing::FakeOs;
using testing::OsCall;

struct Encoded {
  RecordResult result;
  Status status;
  // One entry per BufWrite the encoder made.
  std::vector<Bytes> writes;
  std::string prevAfter;
};

// A block of capacity 1 hands every BufWrite straight to the write service,
// so the fake's write calls are the encoder's writes, one for one.
Encoded Encode(const std::string& prev, const std::string& word) {
  FakeOs os;
  testing::TestBlock out(1);
  EXPECT_EQ(testing::OpenBlock(out, "dict", 5), 0);
  WordString prevWord, curWord;
  prevWord.Assign(prev);
  curWord.Assign(word);
  Encoded e;
  e.status = 77;
  e.result = EncodeWordRecord(curWord, curWord.Length(), prevWord,
                              prevWord.Length(), out.get(), e.status);
  std::size_t at = 0;
  const Bytes& file = os.File("dict");
  for (const auto& call : os.Calls()) {
    if (call.Call != OsCall::Write) continue;
    e.writes.emplace_back(file.begin() + static_cast<long>(at),
                          file.begin() + static_cast<long>(at + call.Amount));
    at += call.Amount;
  }
  e.prevAfter = std::string(prevWord.View());
  return e;
}

Bytes Flatten(const std::vector<Bytes>& writes) {
  Bytes out;
  for (const Bytes& w : writes) out.insert(out.end(), w.begin(), w.end());
  return out;
}

struct RecordCase {
  const char* prev;
  const char* word;
  Bytes record;
};

const RecordCase kRecords[] = {
    {"abbey", "abbeys", {0x21}},
    {"cat", "cas", {0x02, 0xF3}},
    {"abc", "ab", {0x02, 0x80}},
    {"a", "cat", {0x00, 0x63, 0xAB}},
    {"a", "bedroom", {0x00, 0x62, 0x22, 0x72, 0x0F, 0xED}},
    {"a", "rated", {0x00, 0x72, 0x2B, 0xA2}},
    {"a", "tabl", {0x00, 0x74, 0x61, 0x62, 0xEC}},
    {"a", "eed", {0x00, 0x65, 0xA2}},
    {"b", "ally", {0x00, 0x61, 0x6C, 0xA6}},
    {"a", "zzz", {0x00, 0x1A, 0xFA}},
    {"a", "ssss", {0x00, 0x13, 0x93}},
    {"bored", "b\x81ro", {0x01, 0x31, 0x72, 0xEF}},
    {"a", "na\x8Bve", {0x00, 0x6E, 0x61, 0x3B, 0x76, 0xE5}},
    {"a", "a3d", {0x01, 0x33, 0xE4}},
    {"a", "\x82", {0x82}},
    {"a", "b", {0xE2}},
    // Every suffix token, and a token followed by a letter equal to the
    // token's last letter, which is not doubled.
    {"x", "reading", {0x00, 0x72, 0x65, 0x61, 0x64, 0xA3}},
    {"x", "mention", {0x00, 0x6D, 0x24, 0xA5}},
    {"x", "table", {0x00, 0x74, 0xDE}},
    {"x", "lively", {0x00, 0x6C, 0x29, 0xA6}},
    {"x", "order", {0x00, 0x28, 0x64, 0xAA}},
    {"x", "edd", {0x00, 0x22, 0xE4}},
    // A word that is the previous word plus "s" only by its length.
    {"bust", "buss", {0x03, 0xF3}},
    {"ab", "abs", {0x21}},
    // Plurals of words that one vector does not cover: the prefix is
    // compared in two vectors.
    {"abcdefghijklmnop", "abcdefghijklmnops", {0x21}},
    {"abcdefghijklmnopq", "abcdefghijklmnopqs", {0x21}},
    {"abcdefghijklmnopqrstuvwxyzabcd", "abcdefghijklmnopqrstuvwxyzabcq", {0x1D, 0xF1}},
    // Bytes 0xA8 and below are stored lowered; digits and punctuation as they are.
    {"x", "o\xA8-1'", {0x00, 0x6F, 0x58, 0x2D, 0x31, 0xA7}},
};

TEST(EncodeWordRecord, RecordTable) {
  for (const RecordCase& c : kRecords) {
    SCOPED_TRACE(::testing::Message() << c.prev << " -> " << c.word);
    Encoded e = Encode(c.prev, c.word);
    EXPECT_EQ(Flatten(e.writes), c.record);
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.prevAfter, c.word);
    bool oneByte = c.record.size() == 1;
    EXPECT_EQ(e.writes.size(), oneByte ? 1u : 2u) << "write shape";
    bool single = std::string(c.word).size() == 1;
    EXPECT_EQ(e.result, single ? RecordResult::NotCounted : RecordResult::Counted);
  }
}

// The file bytes of a run of words encoded through a block of `capacity`
// bytes, and where the run stopped at an invalid character.
struct EncodedRun {
  Bytes file;
  std::size_t stoppedAt;
};
EncodedRun EncodeRun(const std::vector<std::string>& words, std::uint16_t capacity) {
  FakeOs os;
  testing::TestBlock out(capacity);
  EXPECT_EQ(testing::OpenBlock(out, "dict", 5), 0);
  WordString prev;
  prev.Assign("a");
  std::size_t k = 0;
  for (; k < words.size(); ++k) {
    WordString word;
    word.Assign(words[k]);
    Status status = 0;
    RecordResult result =
        EncodeWordRecord(word, word.Length(), prev, prev.Length(), out.get(), status);
    EXPECT_EQ(status, 0);
    if (result == RecordResult::InvalidCharacter) break;
  }
  EXPECT_EQ(BufClose(out.get()), 0);
  return {os.File("dict"), k};
}

// With room to spare a record is built in the buffer; near the buffer's end
// it goes through BufWrite. Blocks of every size around the room a record
// needs must give the bytes of a block that passes every write through,
// also when a word stops the run with only its prefix byte written.
TEST(EncodeWordRecord, RecordsBuiltInPlaceEqualTheWrites) {
  std::mt19937 random(7);
  std::vector<std::string> words =
      testing::AcceptedWords(testing::RandomWords(random, 3000, testing::kOverlappingAlphabet));
  words.push_back("zz\xA9");
  const EncodedRun passed = EncodeRun(words, 1);
  ASSERT_EQ(passed.stoppedAt, words.size() - 1);
  for (std::uint16_t capacity : {45, 46, 47, 48, 49, 50, 64, 100, 9980}) {
    SCOPED_TRACE(capacity);
    const EncodedRun run = EncodeRun(words, capacity);
    EXPECT_EQ(run.stoppedAt, passed.stoppedAt);
    EXPECT_EQ(run.file, passed.file);
  }
}

TEST(EncodeWordRecord, ThirtyByteWordAgainstAnUnrelatedOne) {
  std::string word(30, 'q');
  Encoded e = Encode("a", word);
  // Fifteen doubled q codes, the last one flagged.
  Bytes expected(16, 0x11);
  expected[0] = 0x00;
  expected.back() = 0x91;
  EXPECT_EQ(Flatten(e.writes), expected);
}

TEST(EncodeWordRecord, InvalidCharacterInTheTailStopsAfterThePrefix) {
  for (std::uint8_t bad : {std::uint8_t{0xA9}, std::uint8_t{0xE1}, std::uint8_t{0xFF}}) {
    SCOPED_TRACE(static_cast<int>(bad));
    std::string word = std::string("ab") + static_cast<char>(bad) + "c";
    Encoded e = Encode("a", word);
    EXPECT_EQ(e.result, RecordResult::InvalidCharacter);
    EXPECT_EQ(Flatten(e.writes), Bytes{0x01});
  }
}

TEST(EncodeWordRecord, HighBytesOutsideTheTailAreNotTested) {
  // In the shared prefix.
  Encoded shared = Encode("\xE1" "bc", "\xE1" "bd");
  EXPECT_EQ(shared.result, RecordResult::Counted);
  EXPECT_EQ(Flatten(shared.writes), (Bytes{0x02, 0xE4}));
  // As a one-letter word.
  Encoded single = Encode("a", "\xE1");
  EXPECT_EQ(single.result, RecordResult::NotCounted);
  EXPECT_EQ(Flatten(single.writes), Bytes{0xE1});
  // As the plural of a word that holds one.
  Encoded plural = Encode("\xE1", "\xE1s");
  EXPECT_EQ(Flatten(plural.writes), Bytes{0x21});
}

TEST(EncodeWordRecord, FailedPrefixWriteIsReportedAndTheTailHeldBack) {
  FakeOs os;
  testing::TestBlock out(1);
  ASSERT_EQ(testing::OpenBlock(out, "dict", 5), 0);
  os.FailNth(OsCall::Write, 1, ENOSPC);
  WordString prev, word;
  prev.Assign("a");
  word.Assign("cat");
  Status status = 0;
  EncodeWordRecord(word, 3, prev, 1, out.get(), status);
  EXPECT_EQ(status, ENOSPC);
  EXPECT_EQ(os.CountOf(OsCall::Write), 1u);
}

TEST(EncodeWordRecord, StatusIsThatOfTheLastWrite) {
  FakeOs os;
  testing::TestBlock out(1);
  ASSERT_EQ(testing::OpenBlock(out, "dict", 5), 0);
  os.ShortWriteAt(os.CallCount() + 2, 0);
  WordString prev, word;
  prev.Assign("a");
  word.Assign("cat");
  Status status = 0;
  EncodeWordRecord(word, 3, prev, 1, out.get(), status);
  EXPECT_EQ(status, BufStatusShortWrite);
}

}  // namespace
}  // namespace lexiform
