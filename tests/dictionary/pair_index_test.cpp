// The index builder and the whole file layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "dictionary/accent_fold.h"
#include "dictionary/writer/pair_index.h"
#include "dictionary/writer/shared_prefix.h"
#include "tests/dictionary/record_writer.h"

namespace lexiform {
namespace {

using testing::Bytes;
using testing::CompileWords;

// Every entry of the table, read back from the file's first 2704 bytes.
std::map<std::string, std::uint32_t> SetEntries(const Bytes& file) {
  std::map<std::string, std::uint32_t> out;
  for (int e = 0; e < PairIndexEntries; ++e) {
    std::uint32_t v = 0;
    // The value is stored low byte first, so the loop runs from byte 3 down to byte 0 and shifts
    // the earlier ones up: 90 0A 00 00 becomes 0x0A90, which is 2704.
    for (int b = 3; b >= 0; --b) v = v << 8 | file[static_cast<std::size_t>(e * 4 + b)];
    // Zero marks an entry that was not set. It stays out of the map, so an expected list that
    // leaves a row out also claims that the row was never opened.
    if (v != 0) {
      out[std::string{static_cast<char>('a' + e / 26), static_cast<char>('a' + e % 26)}] = v;
    }
  }
  return out;
}

// Expected entries: row letter, first and last column, value.
struct Span {
  char row, from, to;
  std::uint32_t value;
};
std::map<std::string, std::uint32_t> Expand(const std::vector<Span>& spans) {
  std::map<std::string, std::uint32_t> out;
  for (const Span& s : spans) {
    // Both ends are included: {'b', 'b', 'o'} covers 14 columns, and a span from a letter to
    // itself covers one.
    for (char c = s.from; c <= s.to; ++c) out[std::string{s.row, c}] = s.value;
  }
  return out;
}

TEST(PairIndex, WorkedExampleByteForByte) {
  // The list's own "a" equals the seed word and is skipped by the compiler.
  auto compiled = CompileWords({"abbey", "abbeys", "acting", "b", "bored", "b\x81ro", "c"});
  const Bytes& file = compiled.File;
  ASSERT_EQ(file.size(), 2723u);
  Bytes records(file.begin() + 2704, file.end());
  EXPECT_EQ(records, (Bytes{0xE1, 0x01, 0x02, 0x65, 0xF9, 0x21, 0x01, 0x63, 0x74,
                            0xA3, 0xE2, 0x01, 0x28, 0xA2, 0x01, 0x31, 0x72, 0xEF,
                            0xE3}));
  // The records start at 2705 for abbey, 2710 for acting, 2714 for b, 2715 for bored, 2718 for
  // b\x81ro and 2722 for c. A word fills its own column and the open ones before it: \x81 folds to
  // u, so b\x81ro fills p to u. A one-letter word closes the previous row and opens the next with
  // its own offset. Columns still open at the end get the offset of the last record.
  EXPECT_EQ(SetEntries(file), Expand({{'a', 'a', 'a', 2704},
                                      {'a', 'b', 'b', 2705},
                                      {'a', 'c', 'c', 2710},
                                      {'a', 'd', 'z', 2714},
                                      {'b', 'a', 'a', 2714},
                                      {'b', 'b', 'o', 2715},
                                      {'b', 'p', 'u', 2718},
                                      {'b', 'v', 'z', 2722},
                                      {'c', 'a', 'z', 2722}}));
  // Little-endian entry bytes: (a, a) and (b, p).
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0x90, 0x0A, 0x00, 0x00}));
  // Entry (b, p) is number 1 * 26 + 15 = 41, so it begins at byte 164, and 0x0A9E is 2718.
  EXPECT_EQ(Bytes(file.begin() + 164, file.begin() + 168), (Bytes{0x9E, 0x0A, 0x00, 0x00}));
}

struct IndexCase {
  const char* what;
  std::vector<std::string> words;
  std::vector<Span> entries;
};

// Rows open in order, whatever letter the one-letter word has. In the second case c, at 2707,
// opens row b because b is next; cat then finds no row c, and the rest of row b is filled at the
// end with the last offset, 2708. In the last case \x85 folds to a, whose row is already open.
const IndexCase kIndexCases[] = {
    {"empty list", {}, {{'a', 'a', 'z', 2704}}},
    {"missing one-letter word: rows lag behind",
     {"am", "c", "cat"},
     {{'a', 'a', 'a', 2704}, {'a', 'b', 'm', 2705}, {'a', 'n', 'z', 2707},
      {'b', 'a', 'a', 2707}, {'b', 'b', 'z', 2708}}},
    {"a letter beyond NextRow opens NextRow",
     {"ab", "\x82"},
     {{'a', 'a', 'a', 2704}, {'a', 'b', 'b', 2705}, {'a', 'c', 'z', 2707},
      {'b', 'a', 'z', 2707}}},
    {"one-byte word below NextRow changes nothing",
     {"ab", "\x85", "ac"},
     {{'a', 'a', 'a', 2704}, {'a', 'b', 'b', 2705}, {'a', 'c', 'z', 2708}}},
};

TEST(PairIndex, IndexCases) {
  for (const IndexCase& c : kIndexCases) {
    SCOPED_TRACE(c.what);
    auto compiled = CompileWords(c.words);
    // Comparing whole maps makes an entry set by mistake fail just as a missing one does.
    EXPECT_EQ(SetEntries(compiled.File), Expand(c.entries));
  }
}

// Offsets of each record, found by compiling the growing list.
std::vector<std::uint32_t> RecordOffsets(const std::vector<std::string>& words) {
  std::vector<std::uint32_t> out;
  std::vector<std::string> prefix;
  for (const std::string& w : words) {
    // Records follow the seed in list order, so the size of the file compiled from the words
    // before w is the offset where w's record starts. For the first word that list is empty, which
    // gives 2705. Slot k belongs to words[k]; the seed has no slot.
    out.push_back(static_cast<std::uint32_t>(CompileWords(prefix).File.size()));
    prefix.push_back(w);
  }
  return out;
}

TEST(PairIndex, FoldedAndLowSecondBytes) {
  // "\x85" "b" and "\x85" "f" are split literals because b and f are hex digits and would
  // otherwise be taken into the escape.
  std::vector<std::string> words = {"ab", "\x85" "b", "a1", "ad", "\x85" "f", "a\x94", "aq"};
  auto at = RecordOffsets(words);
  auto compiled = CompileWords(words);
  // àb and a1 set nothing; ad sets c and d; àf acts as af; aö as ao.
  EXPECT_EQ(SetEntries(compiled.File),
            Expand({{'a', 'a', 'a', 2704}, {'a', 'b', 'b', at[0]}, {'a', 'c', 'd', at[3]},
                    {'a', 'e', 'f', at[4]}, {'a', 'g', 'o', at[5]},
                    {'a', 'p', 'q', at[6]}, {'a', 'r', 'z', at[6]}}));
}

TEST(PairIndex, SecondBytePastZHasNoColumn) {
  // The first four second bytes are still above z after folding, so those words set nothing.
  // Column b is therefore still open when ac arrives and fills b and c with its own offset.
  std::vector<std::string> words = {"a{", "a\xA6", "a\xA8", "a\x80", "ac"};
  auto at = RecordOffsets(words);
  auto compiled = CompileWords(words);
  EXPECT_EQ(SetEntries(compiled.File),
            Expand({{'a', 'a', 'a', 2704}, {'a', 'b', 'c', at[4]}, {'a', 'd', 'z', at[4]}}));
}

TEST(PairIndex, MoreThanTwentySixOneLetterWords) {
  std::vector<std::string> words;
  for (char c = 'b'; c <= 'z'; ++c) words.push_back(std::string(1, c));
  // Past row z there is no row to open: these change nothing.
  words.push_back("z");
  words.push_back("\xFF");
  words.push_back("zz");
  // The letters b to z take slots 0 to 24, so at[23] belongs to y, at[24] to the first z and
  // at[27] to zz.
  auto at = RecordOffsets(words);
  auto compiled = CompileWords(words);
  auto entries = SetEntries(compiled.File);
  // The size has to be checked before the lookups below, since operator[] on a map inserts a
  // missing key.
  EXPECT_EQ(entries.size(), 676u) << "every row opened, nothing outside";
  EXPECT_EQ(entries["ya"], at[23]);
  EXPECT_EQ(entries["yz"], at[24]) << "closed by z";
  EXPECT_EQ(entries["za"], at[24]);
  EXPECT_EQ(entries["zb"], at[27]);
  EXPECT_EQ(entries["zz"], at[27]);
}

TEST(PairIndex, TooLongWordChangesNothingButItsPosition) {
  testing::FakeOs os;
  testing::TestBlock out(64);
  ASSERT_EQ(testing::OpenBlock(out, "dict", 5), 0);
  IndexBuilder builder;
  IndexInit(builder);
  // Ten bytes put the next record at offset 10, so LastPos shows that the position was noted
  // although the word was refused.
  ASSERT_EQ(BufWrite(out.get(), "0123456789", 10, 0), 0);
  WordString word;
  word.Assign(std::string(31, 'a'));
  EXPECT_FALSE(IndexWord(builder, word, out.get()));
  EXPECT_EQ(builder.LastPos, 10u);
  EXPECT_EQ(builder.Index.Bytes, PairIndex{}.Bytes);
  // Thirty bytes is the longest word accepted, which pins the limit from the other side.
  word.Assign(std::string(30, 'a'));
  EXPECT_TRUE(IndexWord(builder, word, out.get()));
}

TEST(PairIndex, FailedTellKeepsThePreviousOffset) {
  testing::FakeOs os;
  os.PublishNoPositions();
  testing::TestBlock out(64);
  ASSERT_EQ(testing::OpenBlock(out, "dict", 5), 0);
  IndexBuilder builder;
  IndexInit(builder);
  WordString word;
  word.Assign("a");
  ASSERT_TRUE(IndexWord(builder, word, out.get()));
  ASSERT_EQ(BufWrite(out.get(), "xyz", 3, 0), 0);
  // The first seek serves "a" and the second "ab". When the second fails, IndexWord still returns
  // true and goes on with the offset 0 noted for "a", not with 3.
  os.FailNth(testing::OsCall::Seek, 2, EIO);
  word.Assign("ab");
  ASSERT_TRUE(IndexWord(builder, word, out.get()));
  EXPECT_EQ(builder.Index.Get('a', 'b'), 0u) << "the offset of the word before";
  EXPECT_EQ(builder.LastPos, 0u);
}

// The compiler's loop notes its words with IndexNextWord, telling the
// offset only for the words that set entries, and IndexLastRecord before
// IndexFinish: the same table as IndexWord for every word, on sorted and
// unsorted words with one-letter words, accented bytes and second bytes
// past z, and records of every size in between.
TEST(PairIndex, NextWordAndLastRecordGiveWhatIndexWordGives) {
  const std::string letters = "abcz\x81\x8E{'";
  std::mt19937 random(17);
  for (int list = 0; list < 200; ++list) {
    std::vector<std::string> words;
    for (int k = 0; k < 60; ++k) {
      std::string word(1 + random() % 4, 'a');
      for (char& c : word) c = letters[random() % letters.size()];
      words.push_back(word);
    }
    // std::string compares its bytes as unsigned, so the accented bytes sort after the brace.
    // Lists with an odd number stay unsorted.
    if (list % 2 == 0) std::sort(words.begin(), words.end());
    std::vector<std::uint8_t> sizes;
    for (std::size_t k = 0; k < words.size(); ++k) sizes.push_back(1 + random() % 5);

    testing::FakeOs os;
    testing::TestBlock plainOut(64);
    testing::TestBlock loopOut(64);
    ASSERT_EQ(testing::OpenBlock(plainOut, "plain", 5), 0);
    ASSERT_EQ(testing::OpenBlock(loopOut, "loop", 5), 0);
    IndexBuilder plain;
    IndexBuilder loop;
    IndexInit(plain);
    IndexInit(loop);
    WordString previous;
    previous.Assign("a");
    ASSERT_TRUE(IndexWord(plain, previous, plainOut.get()));
    ASSERT_TRUE(IndexWord(loop, previous, loopOut.get()));
    // The index takes positions, not contents, so zero bytes of the right length serve as records.
    // Eight are enough for sizes of 1 to 5.
    const std::uint8_t record[8] = {};
    ASSERT_EQ(BufWrite(plainOut.get(), record, 1, 0), 0);
    ASSERT_EQ(BufWrite(loopOut.get(), record, 1, 0), 0);
    std::uint8_t lastSize = 1;
    for (std::size_t k = 0; k < words.size(); ++k) {
      WordString word;
      word.Assign(words[k]);
      // A word is indexed before its record is written, because the offset told must be the one
      // where that record begins.
      ASSERT_TRUE(IndexWord(plain, word, plainOut.get()));
      const std::uint8_t shared =
          SharedPrefix(previous, previous.Length(), word, word.Length());
      if (IndexNextWordSetsEntries(loop, word, shared)) {
        std::uint16_t low = 0;
        std::uint16_t high = 0;
        ASSERT_EQ(BufTell(loopOut.get(), &low, &high), 0);
        IndexWordAt(loop, word, JoinHalves(low, high));
      }
      ASSERT_EQ(BufWrite(plainOut.get(), record, sizes[k], 0), 0);
      ASSERT_EQ(BufWrite(loopOut.get(), record, sizes[k], 0), 0);
      lastSize = sizes[k];
      previous = word;
    }
    // This builder has learnt offsets only for words that set entries, so its LastPos may lag
    // behind. The end position less the last record's size gives the start needed: an end at 120
    // and a size of 4 give 116. Without this step IndexFinish would fill the open columns with an
    // older offset.
    ASSERT_EQ(IndexLastRecord(loop, loopOut.get(), lastSize), 0);
    EXPECT_EQ(loop.LastPos, plain.LastPos) << "list " << list;
    IndexFinish(plain);
    IndexFinish(loop);
    ASSERT_EQ(loop.Index.Bytes, plain.Index.Bytes) << "list " << list;
  }
}

// Only a word that shares fewer than two bytes with the one before, and
// whose row and column are still open, asks for its offset.
TEST(PairIndex, NextWordAsksForTheOffsetOnlyForEntries) {
  IndexBuilder builder;
  IndexInit(builder);
  WordString word;
  // Row a is open after IndexInit alone, with no seed word indexed. Asking changes nothing: "b"
  // gets a yes here, yet row b is still closed at the end, because no IndexWordAt followed for it.
  word.Assign("b");
  EXPECT_TRUE(IndexNextWordSetsEntries(builder, word, 0)) << "a one-letter word may open a row";
  word.Assign("ab");
  EXPECT_TRUE(IndexNextWordSetsEntries(builder, word, 1));
  EXPECT_FALSE(IndexNextWordSetsEntries(builder, word, 2));
  IndexWordAt(builder, word, 2705);
  EXPECT_EQ(builder.Index.Get('a', 'b'), 2705u);
  EXPECT_FALSE(IndexNextWordSetsEntries(builder, word, 1)) << "column b is set";
  word.Assign("bc");
  EXPECT_FALSE(IndexNextWordSetsEntries(builder, word, 0)) << "row b is not open";
}

// The folded bytes run from 0x81 to 0xA5, which makes 37, and the neighbours on both sides, 0x80
// and 0xA6, must come back unchanged.
TEST(AccentFold, FoldsTheThirtySevenBytes) {
  EXPECT_EQ(AccentFold(0x80), 0x80);
  EXPECT_EQ(AccentFold(0x81), 'u');
  EXPECT_EQ(AccentFold(0x87), 'z');
  EXPECT_EQ(AccentFold(0x9E), 'p');
  EXPECT_EQ(AccentFold(0xA5), 'n');
  EXPECT_EQ(AccentFold(0xA6), 0xA6);
  EXPECT_EQ(AccentFold('q'), 'q');
}

}  // namespace
}  // namespace lexiform
