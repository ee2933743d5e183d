// Opening dictionaries, checking and looking words up, walking them.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/library/library_fixture.h"

namespace lexiform::testing {
namespace {

// Lets a unique_ptr give the handle back through the C interface, so a test that an ASSERT ends
// early still closes its dictionary.
struct Closer {
  void operator()(lexiform_dictionary* d) const { lexiform_close(d); }
};
using Dictionary = std::unique_ptr<lexiform_dictionary, Closer>;

// A failed open is recorded but does not end the test; the caller then holds an empty Dictionary.
Dictionary Open(const std::string& path) {
  lexiform_dictionary* d = nullptr;
  char reason[256] = "";
  EXPECT_EQ(lexiform_open_file(path.c_str(), &d, reason, sizeof reason), 0) << reason;
  return Dictionary(d);
}

// Passes bytes and length as they are, so broken UTF-8 reaches the library unchanged.
int Check(const lexiform_dictionary* d, const std::string& word) {
  return lexiform_check(d, word.data(), word.size());
}

// Collects the words from the start of the dictionary to its end. The position is in the caller's
// cursor, not in the handle, so several walks can go over one handle at once.
std::vector<std::string> Walk(const lexiform_dictionary* d, int encoding) {
  std::vector<std::string> words;
  std::size_t cursor = 0;
  char buffer[LEXIFORM_WORD_BUFFER];
  std::size_t length = 0;
  int got = 0;
  // 1 means a word was given, 0 the end, and a negative code an error. Both of the latter leave
  // the loop, so the check after it tells them apart.
  while ((got = lexiform_next_word(d, &cursor, encoding, buffer, sizeof buffer, &length)) == 1) {
    // The length leaves out the NUL, and a NUL inside a word would make the two differ.
    EXPECT_EQ(std::strlen(buffer), length);
    words.emplace_back(buffer, length);
  }
  EXPECT_EQ(got, 0);
  return words;
}

using DictionaryCalls = LibraryTest;

TEST_F(DictionaryCalls, CheckFollowsTheSpellingCheckersCaseRule) {
  Dictionary d = Open(Compiled(SampleList()));
  struct Case {
    const char* word;
    int expected;
  };
  // A word is 1 when right and 0 when unknown; bytes that are no UTF-8 are an error, as with a
  // lone 0x82 or a 0xC3 with nothing after it. The word with ø is good UTF-8 and merely unknown.
  // The last two mark the length limit: 30 letters are looked up, 31 are too long.
  const Case cases[] = {
      {"about", 1},          {"About", 1},          {"ABOUT", 1},
      {"aBoUt", 1},          {"caf\xC3\xA9", 1},    {"CAF\xC3\xA9", 1},
      {"CAF\xC3\x89", 1},    {"\xC3\x89lan", 1},    {"\xC3\xA9lan", 1},
      {"b\xC3\xBCro", 1},    {"B\xC3\x9CRO", 1},    {"aboutt", 0},
      {"", 0},               {"smørbrød", 0},       {"caf\x82", LEXIFORM_EENCODING},
      {"\xC3", LEXIFORM_EENCODING},
      {"abcdefghijklmnopqrstuvwxyzabcd", 0},
      {"abcdefghijklmnopqrstuvwxyzabcde", LEXIFORM_ETOOLONG},
  };
  for (const Case& c : cases) EXPECT_EQ(Check(d.get(), c.word), c.expected) << c.word;
  // As the spelling checker, a word joined by hyphens is right when its
  // parts are.
  EXPECT_EQ(Check(d.get(), "about-above"), 1);
  // One wrong part makes the whole word wrong, though "about" alone is right.
  EXPECT_EQ(Check(d.get(), "about-abovv"), 0);
  // The length given counts, not a NUL.
  EXPECT_EQ(lexiform_check(d.get(), "aboutXYZ", 5), 1);
}

// Copies the suggestions into strings, reading from index 0 until a null marks the end, and frees
// the list afterwards. The library's result goes out through `code`, so callers can tell an empty
// answer from an error.
std::vector<std::string> Suggest(const lexiform_dictionary* d, const std::string& word,
                                 std::size_t most, int& code) {
  lexiform_suggestions* list = nullptr;
  code = lexiform_suggest(d, word.data(), word.size(), most, &list);
  std::vector<std::string> words;
  for (std::size_t i = 0; list != nullptr && lexiform_suggestion(list, i) != nullptr; ++i) {
    words.emplace_back(lexiform_suggestion(list, i));
  }
  // A result that is not negative is the number of suggestions, so it must agree with what the
  // list holds.
  if (code >= 0) {
    EXPECT_EQ(static_cast<std::size_t>(code), words.size());
  }
  lexiform_suggestions_free(list);
  return words;
}

TEST_F(DictionaryCalls, SuggestionsComeBestFirstWithTheWordsCapitals) {
  Dictionary d = Open(Compiled(SampleList()));
  int code = 0;
  std::vector<std::string> words = Suggest(d.get(), "abuot", 10, code);
  // Ends the test here when there are none, since words[0] is read next.
  ASSERT_GT(code, 0);
  EXPECT_EQ(words[0], "about");
  EXPECT_LE(words.size(), 10u);
  // A capital first letter or all capitals in the misspelled word carry over to the suggestion.
  // at(0) throws on an empty result, which fails the test instead of reading past the end.
  EXPECT_EQ(Suggest(d.get(), "Abuot", 10, code).at(0), "About");
  EXPECT_EQ(Suggest(d.get(), "ABUOT", 10, code).at(0), "ABOUT");
  EXPECT_EQ(Suggest(d.get(), "cafe", 3, code).at(0), "caf\xC3\xA9");
  EXPECT_LE(Suggest(d.get(), "abuot", 1, code).size(), 1u);
  // Asking for every suggestion there is gives at least as many as asking
  // for a few.
  EXPECT_GE(Suggest(d.get(), "abuot", SIZE_MAX, code).size(), words.size());
  // Asking for none and asking about an empty word are both valid calls with nothing to give: the
  // code is 0, not an error.
  EXPECT_TRUE(Suggest(d.get(), "abuot", 0, code).empty());
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(Suggest(d.get(), "", 10, code).empty());
  EXPECT_EQ(code, 0);
  Suggest(d.get(), "caf\x82", 10, code);
  EXPECT_EQ(code, LEXIFORM_EENCODING);
  Suggest(d.get(), std::string(31, 'a'), 10, code);
  EXPECT_EQ(code, LEXIFORM_ETOOLONG);
  lexiform_suggestions* list = nullptr;
  // At most 10 suggestions have the indexes 0 to 9, so index 10 is past the end however many were
  // found.
  ASSERT_GT(lexiform_suggest(d.get(), "abuot", 5, 10, &list), 0);
  EXPECT_EQ(lexiform_suggestion(list, 10), nullptr);
  EXPECT_EQ(lexiform_suggestion(nullptr, 0), nullptr);
  lexiform_suggestions_free(list);
}

// One handle, many threads: checks, walks and searches for suggestions at
// once give what each gives alone.
TEST_F(DictionaryCalls, ThreadsShareOneHandle) {
  Dictionary d = Open(Compiled(SampleList()));
  int code = 0;
  // The answers of a single thread, taken before the others start, are the measure for all of
  // them.
  const std::vector<std::string> alone = Suggest(d.get(), "abuot", 10, code);
  const std::vector<std::string> words = Walk(d.get(), LEXIFORM_UTF8);
  constexpr int kThreads = 4;
  constexpr int kRounds = 20;
  // Each thread adds only to its own element, so the counters need no lock.
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // `t` is copied because the loop changes it while threads run. The rest is taken by reference
    // and outlives them, as they are joined before the test ends.
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        int got = 0;
        // Compares the whole list, so a changed order counts as wrong too.
        if (Suggest(d.get(), "abuot", 10, got) != alone) ++wrong[t];
        for (const std::string& word : words) {
          if (Check(d.get(), word) != 1) ++wrong[t];
        }
        if (Check(d.get(), "aboutt") != 0) ++wrong[t];
      }
    });
  }
  // The counters may be read only once every thread has ended.
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

TEST_F(DictionaryCalls, LookupTakesEitherEncodingAndLowersOnlyAtoZ) {
  Dictionary d = Open(Compiled(SampleList()));
  EXPECT_EQ(lexiform_lookup(d.get(), "ABOUT", 5, LEXIFORM_UTF8), 1);
  EXPECT_EQ(lexiform_lookup(d.get(), "caf\xC3\xA9", 5, LEXIFORM_UTF8), 1);
  // The same word as above, 4 bytes long in CP437 and 5 in UTF-8; the length counts bytes of the
  // encoding given.
  EXPECT_EQ(lexiform_lookup(d.get(), "caf\x82", 4, LEXIFORM_CP437), 1);
  EXPECT_EQ(lexiform_lookup(d.get(), "CAF\x82", 4, LEXIFORM_CP437), 1);
  // É is no A to Z: lookup does not lower it, check does.
  EXPECT_EQ(lexiform_lookup(d.get(), "\xC3\x89lan", 5, LEXIFORM_UTF8), 0);
  // The CP437 bytes under the wrong label are refused, not reported as an unknown word.
  EXPECT_EQ(lexiform_lookup(d.get(), "caf\x82", 4, LEXIFORM_UTF8), LEXIFORM_EENCODING);
  // 7 is no known encoding and gives the encoding error, not LEXIFORM_EINVAL.
  EXPECT_EQ(lexiform_lookup(d.get(), "about", 5, 7), LEXIFORM_EENCODING);
  const std::string longWord(31, 'a');
  EXPECT_EQ(lexiform_lookup(d.get(), longWord.data(), longWord.size(), LEXIFORM_CP437),
            LEXIFORM_ETOOLONG);
  // A length far past the limit must give the same code as one letter too many.
  const std::string veryLong(100000, 'a');
  EXPECT_EQ(lexiform_check(d.get(), veryLong.data(), veryLong.size()), LEXIFORM_ETOOLONG);
}

TEST_F(DictionaryCalls, WalkingGivesEveryRecordsWordInFileOrder) {
  Dictionary d = Open(Compiled(ListOf({"a", "about", "b", "b\x81ro", "c", "caf\x82"})));
  // The list's "a" is the seed record's word, which it repeats.
  const std::vector<std::string> cp437 = {"a", "about", "b", "b\x81ro", "c", "caf\x82"};
  EXPECT_EQ(Walk(d.get(), LEXIFORM_CP437), cp437);
  const std::vector<std::string> utf8 = {"a", "about", "b", "b\xC3\xBCro", "c", "caf\xC3\xA9"};
  EXPECT_EQ(Walk(d.get(), LEXIFORM_UTF8), utf8);
  // The count includes the seed record's word, so it equals the length of a full walk: six.
  EXPECT_EQ(lexiform_word_count(d.get()), cp437.size());
}

TEST_F(DictionaryCalls, WalkingRefusesASmallBufferAndAForeignCursor) {
  Dictionary d = Open(Compiled(ListOf({"a", "about", "b", "c"})));
  std::size_t cursor = 0;
  char buffer[LEXIFORM_WORD_BUFFER];
  // Takes "a", which leaves the cursor before "about". The length pointer may be null.
  ASSERT_EQ(lexiform_next_word(d.get(), &cursor, LEXIFORM_UTF8, buffer, sizeof buffer, nullptr),
            1);
  const std::size_t before = cursor;
  // "about" and its NUL take 6 bytes.
  EXPECT_EQ(lexiform_next_word(d.get(), &cursor, LEXIFORM_UTF8, buffer, 5, nullptr),
            LEXIFORM_ERANGE);
  // The refused call did not move the cursor, so a caller can come back with a larger buffer and
  // still get the same word.
  EXPECT_EQ(cursor, before);
  ASSERT_EQ(lexiform_next_word(d.get(), &cursor, LEXIFORM_UTF8, buffer, 6, nullptr), 1);
  EXPECT_STREQ(buffer, "about");
  // An offset of 1048576 is far past the end of a dictionary of four words.
  std::size_t far = 1 << 20;
  EXPECT_EQ(lexiform_next_word(d.get(), &far, LEXIFORM_UTF8, buffer, sizeof buffer, nullptr),
            LEXIFORM_EINVAL);
  EXPECT_EQ(lexiform_next_word(d.get(), &cursor, 9, buffer, sizeof buffer, nullptr),
            LEXIFORM_EENCODING);
}

TEST_F(DictionaryCalls, MemoryOpensWhatTheFileOpens) {
  const std::string path = Compiled(SampleList());
  // Declared before the handle made from it, and so destroyed after it.
  const std::string bytes = ReadFile(path).value();
  lexiform_dictionary* raw = nullptr;
  ASSERT_EQ(lexiform_open_memory(bytes.data(), bytes.size(), &raw, nullptr, 0), 0);
  Dictionary fromMemory(raw);
  Dictionary fromFile = Open(path);
  EXPECT_EQ(Walk(fromMemory.get(), LEXIFORM_CP437), Walk(fromFile.get(), LEXIFORM_CP437));
  EXPECT_EQ(Check(fromMemory.get(), "About"), 1);
}

// Every way an open fails leaves no handle and says why.
TEST_F(DictionaryCalls, AFailedOpenGivesNoHandleAndAReason) {
  const std::string good = ReadFile(Compiled(SampleList())).value();
  std::string badIndex = good;
  // Flips one bit in the index and leaves the size and every record as they were, so only a check
  // of the index against the records can find it.
  badIndex[2] = static_cast<char>(badIndex[2] ^ 0x01);
  struct Case {
    const char* name;
    std::string bytes;
    int code;
    const char* reason;
  };
  // The records begin at offset 2704, right after the index. No bytes at all fail on the size;
  // exactly 2704 have a whole index but no records. The word list is long enough to pass the size
  // check and fails where its first record should be.
  const Case cases[] = {
      {"empty", "", LEXIFORM_EDAMAGED, "fewer than the 2704 of the index"},
      {"header only", good.substr(0, 2704), LEXIFORM_EDAMAGED, "offset"},
      {"cut in a record", good.substr(0, good.size() - 1), LEXIFORM_EDAMAGED, "offset"},
      {"a word list", SampleList(), LEXIFORM_EDAMAGED, "offset 2704"},
      {"a changed index entry", badIndex, LEXIFORM_EDAMAGED, "offset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.Path("damaged.dic");
    WriteFile(path, c.bytes);
    // Starts as a pointer that is not null, so the null found below must have been written by the
    // failed call. It is only compared, never used as a dictionary, and is set again before the
    // second open.
    lexiform_dictionary* d = reinterpret_cast<lexiform_dictionary*>(&dir_);
    char reason[256] = "";
    EXPECT_EQ(lexiform_open_file(path.c_str(), &d, reason, sizeof reason), c.code);
    EXPECT_EQ(d, nullptr);
    EXPECT_NE(std::string(reason).find(c.reason), std::string::npos) << reason;
    EXPECT_EQ(std::string(reason).rfind(path + ": ", 0), 0u) << reason;
    d = reinterpret_cast<lexiform_dictionary*>(&dir_);
    // The same bytes from memory must give the same code. There is no path to name, so the reason
    // is not compared.
    EXPECT_EQ(lexiform_open_memory(c.bytes.data(), c.bytes.size(), &d, reason, sizeof reason),
              c.code);
    EXPECT_EQ(d, nullptr);
  }
  lexiform_dictionary* d = nullptr;
  char reason[256] = "";
  EXPECT_EQ(lexiform_open_file(dir_.Path("missing.dic").c_str(), &d, reason, sizeof reason),
            LEXIFORM_EOPEN);
  EXPECT_NE(std::string(reason).find("No such file or directory"), std::string::npos);
  // A folder already fails as an open here, unlike a folder given to lexiform_compile as its list.
  EXPECT_EQ(lexiform_open_file(dir_.Dir().c_str(), &d, reason, sizeof reason), LEXIFORM_EOPEN);
  EXPECT_EQ(d, nullptr);
  // A reason is cut to the buffer, with its NUL.
  char small[8];
  // Eight bytes hold the first seven characters of the path, "/nonexi", and the NUL.
  EXPECT_EQ(lexiform_open_file("/nonexistent/x", &d, small, sizeof small), LEXIFORM_EOPEN);
  EXPECT_STREQ(small, "/nonexi");
  EXPECT_EQ(lexiform_open("/nonexistent/x", &d), LEXIFORM_EOPEN);
}

TEST_F(DictionaryCalls, NullArgumentsAreInvalid) {
  Dictionary d = Open(Compiled(SampleList()));
  lexiform_dictionary* out = nullptr;
  // A null argument is reported as such, before any file is looked for.
  EXPECT_EQ(lexiform_open(nullptr, &out), LEXIFORM_EINVAL);
  EXPECT_EQ(lexiform_open("x", nullptr), LEXIFORM_EINVAL);
  EXPECT_EQ(lexiform_open_memory(nullptr, 5, &out, nullptr, 0), LEXIFORM_EINVAL);
  EXPECT_EQ(lexiform_check(nullptr, "a", 1), LEXIFORM_EINVAL);
  EXPECT_EQ(lexiform_check(d.get(), nullptr, 1), LEXIFORM_EINVAL);
  // A null word is allowed with length 0, where it counts as the empty word and is simply not
  // found.
  EXPECT_EQ(lexiform_check(d.get(), nullptr, 0), 0);
  EXPECT_EQ(lexiform_lookup(nullptr, "a", 1, LEXIFORM_UTF8), LEXIFORM_EINVAL);
  EXPECT_EQ(lexiform_next_word(d.get(), nullptr, LEXIFORM_UTF8, nullptr, 0, nullptr),
            LEXIFORM_EINVAL);
  // The count has no room for an error code, so a null handle has 0 words.
  EXPECT_EQ(lexiform_word_count(nullptr), 0u);
  lexiform_suggestions* s = nullptr;
  EXPECT_EQ(lexiform_suggest(nullptr, "a", 1, 10, &s), LEXIFORM_EINVAL);
  EXPECT_EQ(lexiform_suggest(d.get(), "a", 1, 10, nullptr), LEXIFORM_EINVAL);
  // Closing or freeing null does nothing; getting past these calls is the test.
  lexiform_close(nullptr);
  lexiform_suggestions_free(nullptr);
  lexiform_free(nullptr);
}

TEST(LibraryInfo, VersionAndErrorTexts) {
  EXPECT_STREQ(lexiform_version(), LEXIFORM_VERSION_STRING);
  EXPECT_EQ(lexiform_version_number(), LEXIFORM_VERSION_NUMBER);
  std::vector<std::string> texts;
  // The codes run from 0 down to LEXIFORM_EINTERNAL. Each text is compared with all those before
  // it, so no two codes may share one.
  for (int code = 0; code >= LEXIFORM_EINTERNAL; --code) {
    const std::string text = lexiform_strerror(code);
    EXPECT_FALSE(text.empty());
    for (const std::string& other : texts) EXPECT_NE(text, other) << code;
    texts.push_back(text);
  }
  // Numbers below and above the range of codes get one fixed text, not a null.
  EXPECT_STREQ(lexiform_strerror(-1000), "unknown error code");
  EXPECT_STREQ(lexiform_strerror(5), "unknown error code");
}

}  // namespace
}  // namespace lexiform::testing
