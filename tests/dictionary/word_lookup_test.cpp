// Lookups through the index against the search of every record.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <optional>
#include <set>

#include "dictionary/accent_fold.h"
#include "dictionary/reader/canonical_word.h"
#include "tests/dictionary/dictionary_reading.h"
#include "tests/dictionary/record_writer.h"
#include "tests/dictionary/word_lists.h"

namespace lexiform {
namespace {

using testing::Bytes;
using testing::FindByScan;
using testing::FindThroughIndex;

Bytes Read(const std::vector<std::string>& words) {
  Bytes file = testing::CompileWords(words).File;
  EXPECT_TRUE(testing::CheckAll(file).Ok());
  return file;
}

// Words that sort before, between and after the words of each row, and
// words of rows without words.
std::vector<std::string> AbsentNear(const std::vector<std::string>& words) {
  std::vector<std::string> out;
  for (const std::string& w : words) {
    out.push_back(w + "q");
    out.push_back(w.substr(0, w.size() - 1));
    std::string before = w;
    before.back() = static_cast<char>(before.back() - 1);
    out.push_back(before);
  }
  for (char c = 'a'; c <= 'z'; ++c) {
    out.push_back(std::string(1, c) + "\x7F");
    out.push_back(std::string(1, c) + "zzzz");
    out.push_back(std::string(1, c) + "'");
  }
  return out;
}

TEST(WordLookupTest, IndexAgreesWithScanOnAlphabeticalLists) {
  std::mt19937 random(13);
  for (int round = 0; round < 100; ++round) {
    std::vector<std::string> words = testing::AlphabeticalList(random, 120);
    Bytes d = Read(words);
    for (const std::string& w : words) {
      EXPECT_TRUE(FindByScan(d, w)) << w;
      EXPECT_TRUE(FindThroughIndex(d, w)) << w;
    }
    std::set<std::string> present(words.begin(), words.end());
    for (const std::string& w : AbsentNear(words)) {
      EXPECT_EQ(FindThroughIndex(d, w), FindByScan(d, w)) << w;
      if (!present.count(w) && w.size() > 1) {
        EXPECT_FALSE(FindByScan(d, w)) << w;
      }
    }
  }
}

TEST(WordLookupTest, RowsThatNeverOpened) {
  Bytes d = Read({"abbey", "b", "bored", "c", "cat"});
  for (const char* w : {"d", "dog", "zebra", "\x82lan"}) {
    EXPECT_FALSE(FindThroughIndex(d, w)) << w;
    EXPECT_FALSE(FindByScan(d, w)) << w;
  }
}

// Words whose first byte folds to no letter have no row; they are found
// in the records, before row a and after row z alike.
TEST(WordLookupTest, WordsWithoutARow) {
  std::vector<std::string> words = {"'tis", "1st"};
  for (char c = 'b'; c <= 'z'; ++c) words.emplace_back(1, c);
  for (const char* w : {"zeta", "{b", "\xE1", "\xE1" "e", "\xFA", "\xFA" "b"}) words.push_back(w);
  Bytes d = Read(words);
  for (const std::string& w : words) EXPECT_TRUE(FindThroughIndex(d, w)) << w;
  for (const char* w : {"2nd", "{c", "\xE1" "x"}) {
    EXPECT_FALSE(FindThroughIndex(d, w)) << w;
    EXPECT_FALSE(FindByScan(d, w)) << w;
  }
}

struct CanonicalCase {
  const char* what;
  std::vector<std::string> words;
  const char* query;
};

// Words that are the same in a dictionary: both ways find them.
const CanonicalCase kSame[] = {
    {"digit for accent", {"b", "b\x81ro", "c"}, "b1ro"},
    {"accent for digit", {"a3d", "b"}, "a\x83" "d"},
    {"token character as typed", {"a\"d", "b"}, "a\"d"},
    {"second byte below a", {"a-b", "b"}, "a-b"},
    {"second byte above z", {"a{", "b"}, "a{"},
};

TEST(WordLookupTest, CanonicalFormsAreCompared) {
  for (const CanonicalCase& c : kSame) {
    Bytes d = Read(c.words);
    EXPECT_TRUE(FindByScan(d, c.query)) << c.what;
    EXPECT_TRUE(FindThroughIndex(d, c.query)) << c.what;
  }
}

// Only a scan finds words filed under other bytes than the query's.
TEST(WordLookupTest, SameWordFiledElsewhere) {
  const CanonicalCase cases[] = {
      {"one-letter b and b XOR 0x80", {"b", "\x02", "c"}, "\x82"},
      {"token character for its letters", {"a\"d", "b"}, "aedd"},
  };
  for (const CanonicalCase& c : cases) {
    Bytes d = Read(c.words);
    EXPECT_TRUE(FindByScan(d, c.query)) << c.what;
    EXPECT_FALSE(FindThroughIndex(d, c.query)) << c.what;
  }
}

// Out of order, the index can miss what a scan finds.
TEST(WordLookupTest, ScanFindsWhatAnUnorderedIndexMisses) {
  Bytes d = Read({"b", "bz", "ca", "bc", "c"});
  EXPECT_TRUE(FindByScan(d, "bc"));
  EXPECT_FALSE(FindThroughIndex(d, "bc"));
  Bytes lagging = Read({"am", "c", "cat"});
  EXPECT_TRUE(FindByScan(lagging, "cat"));
  EXPECT_FALSE(FindThroughIndex(lagging, "cat"));
}

}  // namespace
}  // namespace lexiform

namespace lexiform {
namespace {

std::vector<std::string> Letters(char from, char to) {
  std::vector<std::string> out;
  for (char c = from; c <= to; ++c) out.emplace_back(1, c);
  return out;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Lists with words that belong to no row (a first byte that folds to no
// letter) among the words of a row: every word is found through the index
// exactly when the search of every record finds it.
TEST(WordLookupTest, WordsOutsideTheRowsAreFoundAsByScan) {
  const std::vector<std::string> lists[] = {
      Join({{"1st", "a's"}, Letters('b', 'z')}),
      Join({{"'tis", "a's", "a-b", "ab", "b", "b's", "2nd", "ba", "bb"}, Letters('c', 'z')}),
      Join({Letters('b', 'e'), {"\x82t\x82", "ea", "\x82l\x8Ave", "ez"}, Letters('f', 'z'),
            {"za", "zz", "{b", "1st", "\x80x"}}),
      // ç folds to z, not c.
      Join({{"b", "b1ro", "b\x81" "ber", "bu", "c", "ca"}, Letters('d', 'z'), {"\x87" "a", "zb"}}),
  };
  for (const auto& words : lists) {
    Bytes d = Read(words);
    std::vector<std::string> queries = words;
    for (const std::string& w : words) queries.push_back(w + "x");
    std::vector<bool> indexed = testing::LookUpAll(d, queries, testing::Search::Index);
    std::vector<bool> scanned = testing::LookUpAll(d, queries, testing::Search::Scan);
    for (std::size_t i = 0; i < queries.size(); ++i) {
      EXPECT_EQ(indexed[i], scanned[i]) << queries[i];
      if (i < words.size()) {
        EXPECT_TRUE(indexed[i]) << queries[i];
      }
    }
  }
}

// Many words at once give what each word alone gives, on lists in any
// order and with every kind of overlapping code.
TEST(WordLookupTest, BatchesAgreeWithSingleWords) {
  std::mt19937 random(17);
  for (int round = 0; round < 40; ++round) {
    std::vector<std::string> words = round % 2
        ? testing::AlphabeticalList(random, 150)
        : testing::AcceptedWords(testing::RandomWords(random, 150, testing::kDigitAlphabet));
    Bytes d = testing::CompileWords(words).File;
    std::vector<std::string> queries = words;
    for (const std::string& w : AbsentNear(words)) queries.push_back(w);
    std::shuffle(queries.begin(), queries.end(), random);
    for (testing::Search search : {testing::Search::Index, testing::Search::Scan}) {
      std::vector<bool> batch = testing::LookUpAll(d, queries, search);
      for (std::size_t i = 0; i < queries.size(); ++i) {
        ASSERT_EQ(batch[i], testing::LookUpAll(d, {queries[i]}, search).front())
            << "round " << round << ": " << queries[i];
      }
    }
  }
}

// A lookup reads the header's block and the blocks of its row, no more.
TEST(WordLookupTest, ALookupReadsItsRowOnly) {
  std::mt19937 random(19);
  std::vector<std::string> words = testing::AlphabeticalList(random, 30000);
  Bytes file = testing::CompileWords(words).File;
  constexpr std::size_t kBlock = 9980;
  PairIndex index;
  std::copy(file.begin(), file.begin() + PairIndexSize, index.Bytes.begin());
  for (const std::string& w : words) {
    if (w.size() < 3 || w[2] != 'e') continue;  // a sample of the words
    auto row = AccentFold(static_cast<std::uint8_t>(w[0]));
    std::uint32_t first = index.Get(row, 'a');
    std::uint32_t end = row < 'z' ? index.Get(static_cast<std::uint8_t>(row + 1), 'a')
                                  : static_cast<std::uint32_t>(file.size());
    testing::FakeOs os;
    os.SetFile("dict", file);
    DictionaryFile dictionary;
    ASSERT_TRUE(dictionary.Open(testing::NameString("dict").data()).Ok());
    LookupWord word = PrepareLookup(w);
    ASSERT_TRUE(LookUpThroughIndex(dictionary, {&word, 1}).Ok());
    EXPECT_TRUE(word.Found) << w;
    std::size_t read = 0;
    for (const testing::OsCallRecord& call : os.Calls()) {
      if (call.Call == testing::OsCall::Read) read += call.Amount;
    }
    EXPECT_LE(read, kBlock + (end - first) + 2 * kBlock) << w;
    EXPECT_LT(read, file.size() / 4) << w;
  }
}

// A file of 3 GiB, made up as it is read: offsets past 31 bits are
// followed; a file past 4 GiB is damaged.
class MadeUpFile {
 public:
  static constexpr std::uint64_t kRowB = 3'000'000'000;
  explicit MadeUpFile(std::uint64_t size) : size_(size) {
    index_.Set('a', 'a', FirstRecordOffset);
    for (char c = 'b'; c <= 'z'; ++c) index_.Set('a', static_cast<std::uint8_t>(c), kRowB);
    index_.Set('b', 'a', kRowB);
    for (char c = 'b'; c <= 'e'; ++c) index_.Set('b', static_cast<std::uint8_t>(c), kRowB + 1);
    for (char c = 'f'; c <= 'z'; ++c) index_.Set('b', static_cast<std::uint8_t>(c), kRowB + 3);
    self_ = this;
    table_.Open = Open;
    table_.Read = Read;
    table_.Seek = Seek;
    table_.Close = Close;
    guard_.emplace(table_);
  }
  ~MadeUpFile() { self_ = nullptr; }
  std::uint64_t ReadBytes() const { return read_; }

 private:
  // The seed, one-letter records "a" up to row b, then "b", "be", "by".
  std::uint8_t At(std::uint64_t offset) const {
    static constexpr std::uint8_t kRowBytes[] = {0xE2, 0x01, 0xE5, 0x01, 0xF9};
    if (offset < PairIndexSize) return index_.Bytes[offset];
    if (offset < kRowB) return SeedRecord;
    return kRowBytes[offset - kRowB];
  }
  static Status Open(const char*, std::uint8_t, OsHandle* handle) {
    *handle = 3;
    self_->position_ = 0;
    return 0;
  }
  static Status Read(OsHandle, void* buffer, std::uint16_t count, std::uint16_t* got) {
    std::uint64_t n = std::min<std::uint64_t>(count, self_->size_ - std::min(self_->size_, self_->position_));
    for (std::uint64_t i = 0; i < n; ++i) {
      static_cast<std::uint8_t*>(buffer)[i] = self_->At(self_->position_ + i);
    }
    self_->position_ += n;
    self_->read_ += n;
    *got = static_cast<std::uint16_t>(n);
    return 0;
  }
  static Status Seek(OsHandle, std::uint8_t method, std::uint32_t offset, std::uint32_t* position) {
    std::uint64_t& at = self_->position_;
    if (method == SeekFromStart) at = offset;
    if (method == SeekFromCurrent) at += static_cast<std::int32_t>(offset);
    if (method == SeekFromEnd) at = self_->size_ + static_cast<std::int32_t>(offset);
    if (at > 0xFFFFFFFFull) return EOVERFLOW;
    *position = static_cast<std::uint32_t>(at);
    return 0;
  }
  static Status Close(OsHandle) { return 0; }

  static inline MadeUpFile* self_ = nullptr;
  std::uint64_t size_;
  std::uint64_t position_ = 0;
  std::uint64_t read_ = 0;
  PairIndex index_;
  OsFileServices table_{};
  std::optional<OsServicesGuard> guard_;
};

TEST(WordLookupTest, FilesPastTwoAndFourGiB) {
  {
    MadeUpFile file(MadeUpFile::kRowB + 5);
    DictionaryFile dictionary;
    ASSERT_TRUE(dictionary.Open(testing::NameString("huge").data()).Ok());
    std::vector<LookupWord> words = {PrepareLookup("be"), PrepareLookup("by"),
                                     PrepareLookup("bz"), PrepareLookup("b")};
    ASSERT_TRUE(LookUpThroughIndex(dictionary, words).Ok());
    EXPECT_TRUE(words[0].Found);
    EXPECT_TRUE(words[1].Found);
    EXPECT_FALSE(words[2].Found);
    EXPECT_TRUE(words[3].Found);
    EXPECT_LT(file.ReadBytes(), 4u * 10000);
  }
  {
    MadeUpFile file(5ull << 30);
    DictionaryFile dictionary;
    ReadOutcome opened = dictionary.Open(testing::NameString("huge").data());
    EXPECT_TRUE(opened.Damaged);
    EXPECT_EQ(opened.Problem.What, FileTooLargeText);
  }
}

}  // namespace
}  // namespace lexiform

namespace lexiform {
namespace {

// The lookups compare the records' words through the one canonical form:
// a query is found exactly when its canonical form is that of a word the
// reader gives back, digits and accented bytes swapped or not.
TEST(WordLookup, FindsExactlyTheCanonicalFormsOfTheWordsReadBack) {
  std::string accented;
  for (int b = 0x80; b <= 0x90; ++b) accented.push_back(static_cast<char>(b));
  std::mt19937 random(31);
  for (int round = 0; round < 60; ++round) {
    std::vector<std::string> words = testing::AcceptedWords(
        testing::RandomWords(random, 50, testing::kDigitAlphabet + accented));
    const Bytes file = testing::CompileWords(words).File;
    const testing::ReadBack read = testing::ReadAll(file);
    ASSERT_TRUE(read.Outcome.Ok());
    std::set<std::string> held;
    for (const DictionaryRecord& record : read.Records) {
      if (record.Word.Length() > 1) held.insert(CanonicalOfReadWord(record.Word.View()));
    }
    std::vector<std::string> queries;
    for (std::string w : words) {
      if (w.size() < 2) continue;
      queries.push_back(w);
      // The same word with one byte of a shared code given the other way.
      for (char& c : w) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x30 && byte <= 0x40) { c = static_cast<char>(byte + 0x50); break; }
        if (byte >= 0x80 && byte <= 0x90) { c = static_cast<char>(byte - 0x50); break; }
      }
      queries.push_back(w);
      queries.push_back(w + "q");
    }
    const std::vector<bool> found = testing::LookUpAll(file, queries, testing::Search::Scan);
    for (std::size_t i = 0; i < queries.size(); ++i) {
      EXPECT_EQ(found[i], held.count(CanonicalOfWord(queries[i])) == 1) << queries[i];
    }
  }
}

}  // namespace
}  // namespace lexiform

namespace lexiform {
namespace {

// A word with its bytes outside printable ASCII in hex, for messages.
std::string Escaped(const std::string& word) {
  std::string out;
  for (char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      out.push_back(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    }
  }
  return out;
}

struct BatchCase {
  const char* what;
  std::vector<std::string> list;
};

// The first and the last word of each index entry a list's words start
// at, and of the words that have no row.
std::vector<std::string> EntryEnds(const std::vector<std::string>& words) {
  std::map<std::pair<int, int>, std::pair<std::string, std::string>> ends;
  for (const std::string& w : words) {
    const LookupWord prepared = PrepareLookup(w);
    const std::pair<int, int> entry = {prepared.Row, prepared.Column};
    auto [at, added] = ends.try_emplace(entry, w, w);
    if (!added) at->second.second = w;
  }
  std::vector<std::string> out;
  for (const auto& [entry, pair] : ends) {
    out.push_back(pair.first);
    out.push_back(pair.second);
  }
  return out;
}

// One batch of many words, in random order and with repeats, answers each
// word as a lookup of that word alone does, through the index and by the
// search of every record: on lists in order and out of it, with words of
// every index entry, words of no row, accented bytes and overlapping
// codes, and with words no dictionary holds (empty, too long).
TEST(WordLookupTest, OneBatchAnswersAsEachWordAlone) {
  std::mt19937 random(41);
  std::string accented;
  for (int b = 0x80; b <= 0xA8; ++b) accented.push_back(static_cast<char>(b));
  const BatchCase cases[] = {
      {"in order", testing::AlphabeticalList(random, 300)},
      {"out of order", {"b", "bz", "ca", "bc", "c", "am", "cat"}},
      {"words of no row", Join({{"'tis", "1st", "a's", "a-b", "ab", "b", "2nd", "ba"},
                                Letters('c', 'z'), {"za", "{b", "\x80x", "\xE1", "\xE1" "e"}})},
      {"accented first and second bytes",
       Join({{"b", "b1ro", "b\x81" "ber", "bu", "c", "ca"}, Letters('d', 'z'),
             {"\x87" "a", "zb", "\x82t\x82", "\x82l\x8Ave"}})},
      {"overlapping codes", testing::AcceptedWords(testing::RandomWords(
                                random, 200, testing::kOverlappingAlphabet + accented))},
      {"one-letter words of both halves", {"b", "\x02", "c", "\x82", "a\"d", "aedd"}},
  };
  for (const BatchCase& c : cases) {
    const Bytes d = testing::CompileWords(c.list).File;
    std::vector<std::string> queries = c.list;
    for (const std::string& w : EntryEnds(c.list)) queries.push_back(w);
    for (const std::string& w : AbsentNear(c.list)) queries.push_back(w);
    for (std::string w : c.list) {
      // The word with its first byte given the other way of a shared code.
      const auto byte = static_cast<unsigned char>(w[0]);
      if (byte >= 0x30 && byte <= 0x58) w[0] = static_cast<char>(byte + 0x50);
      if (byte >= 0x80 && byte <= 0xA8) w[0] = static_cast<char>(byte - 0x50);
      queries.push_back(w);
    }
    for (const char* w : {"", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", "\x01", "\xFF"}) {
      queries.push_back(w);
    }
    const std::size_t distinct = queries.size();
    for (std::size_t i = 0; i < distinct; ++i) queries.push_back(queries[random() % distinct]);
    std::shuffle(queries.begin(), queries.end(), random);
    for (testing::Search search : {testing::Search::Index, testing::Search::Scan}) {
      const std::vector<bool> batch = testing::LookUpAll(d, queries, search);
      std::map<std::string, bool> alone;
      for (std::size_t i = 0; i < queries.size(); ++i) {
        auto [at, added] = alone.try_emplace(queries[i], false);
        if (added) at->second = testing::LookUpAll(d, {queries[i]}, search).front();
        ASSERT_EQ(batch[i], at->second) << c.what << ": " << Escaped(queries[i]);
      }
    }
  }
}

// More words of one row than one search of a row takes: the row is
// searched again for the rest, through the index and by the search of
// every record, and every word gets its own answer.
TEST(WordLookupTest, ARowOfMoreWordsThanOneSearchTakes) {
  std::mt19937 random(47);
  const std::vector<std::string> list = testing::AlphabeticalList(random, 400);
  const Bytes d = testing::CompileWords(list).File;
  std::vector<std::string> kinds;
  for (const std::string& w : list) {
    if (w[0] == 'b') kinds.push_back(w);
  }
  for (const std::string& w : AbsentNear(kinds)) kinds.push_back(w);
  kinds.push_back("1st");
  constexpr std::size_t kWords = 100000;
  std::vector<std::string> queries;
  for (std::size_t i = 0; i < kWords; ++i) queries.push_back(kinds[random() % kinds.size()]);
  for (testing::Search search : {testing::Search::Index, testing::Search::Scan}) {
    std::map<std::string, bool> alone;
    for (const std::string& w : kinds) alone[w] = testing::LookUpAll(d, {w}, search).front();
    const std::vector<bool> batch = testing::LookUpAll(d, queries, search);
    for (std::size_t i = 0; i < queries.size(); ++i) {
      ASSERT_EQ(batch[i], alone[queries[i]]) << i << ": " << queries[i];
    }
  }
}

// Words found before the search are not looked for again, and the rest
// are answered as if they were alone.
TEST(WordLookupTest, WordsFoundAlreadyStayFound) {
  const Bytes d = testing::CompileWords(Join({{"a", "ab"}, Letters('b', 'z')})).File;
  std::vector<LookupWord> words = {PrepareLookup("qq"), PrepareLookup("ab"), PrepareLookup("zz")};
  words[0].Found = true;
  testing::FakeOs os;
  os.SetFile("dict", d);
  DictionaryFile dictionary;
  ASSERT_TRUE(dictionary.Open(testing::NameString("dict").data()).Ok());
  ASSERT_TRUE(LookUpThroughIndex(dictionary, words).Ok());
  EXPECT_TRUE(words[0].Found);
  EXPECT_TRUE(words[1].Found);
  EXPECT_FALSE(words[2].Found);
}

}  // namespace
}  // namespace lexiform
