// The rules of which words a dictionary keeps, against the encoder and the
// reader themselves: UnstorableByteAt says a record cannot be written
// exactly when the encoder stops on it; the whole rule says a word is kept
// exactly when the records give it back as itself, for every byte value in
// every position of a short tail.
#include "dictionary/storable_word.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <vector>
#include <string>

#include "dictionary/reader/canonical_word.h"
#include "dictionary/writer/word_record.h"
#include "tests/dictionary/dictionary_reading.h"
#include "tests/dictionary/record_writer.h"
#include "tests/support/fake_os.h"
#include "tests/support/test_block.h"

namespace lexiform {
namespace {

bool EncoderStops(const std::string& previous, const std::string& word) {
  testing::FakeOs os;
  testing::TestBlock out(9980);
  EXPECT_EQ(testing::OpenBlock(out, "dict", 5), 0);
  WordString prev, cur;
  prev.Assign(previous);
  cur.Assign(word);
  Status status = 0;
  RecordResult result = EncodeWordRecord(cur, cur.Length(), prev, prev.Length(), out.get(), status);
  BufClose(out.get());
  return result == RecordResult::InvalidCharacter;
}

int Rule(const std::string& previous, const std::string& word) {
  return UnstorableByteAt(reinterpret_cast<const std::uint8_t*>(word.data()), word.size(),
                          reinterpret_cast<const std::uint8_t*>(previous.data()),
                          previous.size());
}

struct StorableCase {
  const char* previous;
  const char* word;
  int unstorableAt;
};

// 0xE1 is ß, 0xA8 ¿ (the last byte with a code), 0xA9 the first without.
const StorableCase kCases[] = {
    {"strasse", "stra\xE1" "e", 4},         // ß in the rest
    {"stra\xE1" "e", "stra\xE1" "en", StorableRecord},  // ß in the shared part
    {"\xE1", "\xE1" "a", StorableRecord},   // taken over from a one-letter word
    {"a", "\xE1", StorableRecord},          // a one-letter word is its byte
    {"a", "\xA9", StorableRecord},
    {"a", "b\xA8", StorableRecord},
    {"a", "b\xA9", 1},
    {"abc", "ab", StorableRecord},          // empty rest
    {"stra\xE1" "e", "stra\xE1" "es", StorableRecord},  // plural
    {"x\xE1", "x\xE1" "\xE1", 2},           // a second ß after the shared one
};

TEST(StorableRecord, CasesAgreeWithTheEncoder) {
  for (const StorableCase& c : kCases) {
    EXPECT_EQ(Rule(c.previous, c.word), c.unstorableAt) << c.previous << " -> " << c.word;
    EXPECT_EQ(EncoderStops(c.previous, c.word), c.unstorableAt != StorableRecord)
        << c.previous << " -> " << c.word;
  }
}

TEST(StorableRecord, RandomPairsAgreeWithTheEncoder) {
  // Bytes on both sides of the last one with a code, letters that make
  // groups, doubled letters and plurals.
  const std::string alphabet = "abdeis\x80\xA8\xA9\xE1\xFF";
  std::mt19937 random(5);
  auto word = [&](std::size_t length) {
    std::string w;
    while (w.size() < length) w += alphabet[random() % alphabet.size()];
    return w;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string previous = word(1 + random() % 30);
    std::string current = previous.substr(0, random() % (previous.size() + 1));
    if (random() % 4 == 0) {
      current += "s";
    } else {
      current += word(random() % 6);
    }
    if (current.empty() || current.size() > 30 || current == previous) continue;
    ASSERT_EQ(Rule(previous, current) != StorableRecord, EncoderStops(previous, current))
        << previous << " -> " << current;
  }
}

// What the reader gives back for the last word of `words`, compiled after
// the seed; nullopt when the encoder stopped on it.
std::optional<std::string> LastWordReadBack(const std::vector<std::string>& words) {
  testing::CompiledWords compiled = testing::CompileWords(words);
  if (compiled.Results.back() == RecordResult::InvalidCharacter) return std::nullopt;
  testing::ReadBack read = testing::ReadAll(compiled.File);
  EXPECT_TRUE(read.Outcome.Ok()) << DescribeProblem(read.Outcome.Problem);
  if (read.Records.size() != words.size() + 1) return std::string();
  return std::string(read.Records.back().Word.View());
}

KeptWord Check(const std::string& previous, const std::string& word) {
  return CheckKeptWord(reinterpret_cast<const std::uint8_t*>(word.data()), word.size(),
                       reinterpret_cast<const std::uint8_t*>(previous.data()), previous.size());
}

std::string Hex(const std::string& word) {
  std::string out;
  char byte[4];
  for (char c : word) {
    std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(c));
    out += byte;
  }
  return out;
}

// The word comes back as itself: one with its own byte (a single-letter
// record gives back a byte, not a shared code), a longer one with its
// canonical form, since a digit and an accented letter share their code.
bool ComesBack(const std::string& word, const std::string& read) {
  if (word.size() == 1) return read == word;
  return CanonicalOfReadWord(read) == CanonicalOfReadWord(word);
}

// Holds the rule to the records for `words`, whose last word is judged
// after the one before it (the seed "a" for a single word). With `onlyIf`,
// only that a kept word comes back.
void HoldRuleToRecords(const std::vector<std::string>& words, bool onlyIf = false) {
  const std::string& word = words.back();
  const std::string previous = words.size() > 1 ? words[words.size() - 2] : "a";
  const KeptWord kept = Check(previous, word);
  const std::optional<std::string> read = LastWordReadBack(words);
  SCOPED_TRACE("word " + Hex(word) + "after " + Hex(previous));
  ASSERT_EQ(kept.NoCode, !read.has_value());
  if (!read) return;
  if (kept.Kept) {
    EXPECT_TRUE(ComesBack(word, *read)) << "read back as " << Hex(*read);
    return;
  }
  if (onlyIf) return;
  const ReadBack& why = kept.Why;
  const std::string readsAs(reinterpret_cast<const char*>(why.ReadsAs), why.ReadsAsLength);
  if (why.Fault == ReadBackFault::ControlByte && readsAs.empty()) {
    // Refused as no text: such a byte reads back as itself or as nothing.
    if (!ComesBack(word, *read)) {
      EXPECT_EQ(*read, word.substr(0, why.At));
    }
    return;
  }
  EXPECT_FALSE(ComesBack(word, *read)) << "read back as " << Hex(*read);
  EXPECT_EQ(read->substr(why.At, readsAs.size()), readsAs) << "read back as " << Hex(*read);
}

bool IsCapital(int byte) { return byte >= 'A' && byte <= 'Z'; }

TEST(StorableWord, KeptExactlyWhenEveryByteInEveryTailPositionReadsBack) {
  // Fillers that make no letter group and no doubled letter with a byte
  // beside them, other than themselves.
  const std::string filler = "qxq";
  for (int value = 0; value < 256; ++value) {
    if (IsCapital(value)) continue;  // words are lowered before these rules
    const std::string byte(1, static_cast<char>(value));
    HoldRuleToRecords({byte});
    for (std::size_t length = 1; length <= filler.size(); ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        std::string tail = filler.substr(0, length);
        tail[at] = byte[0];
        HoldRuleToRecords({tail.size() == 1 ? tail + "x" : tail});  // first byte of the word
        HoldRuleToRecords({"kv", "k" + tail});                      // after a shared byte
      }
    }
    // A longer word that takes its first byte over from the one-letter
    // word, which is kept before it. A token sign there is no tail byte and
    // comes back, but the rule looks at the word alone and refuses it.
    if (Check("a", byte).Kept) HoldRuleToRecords({byte, byte + "q"}, /*onlyIf=*/true);
  }
}

TEST(StorableWord, NamesTheSignAndWhatItReadsBackAs) {
  struct Case {
    const char* previous;
    const char* word;
    ReadBackFault fault;
    int at;
    const char* readsAs;
  };
  const Case cases[] = {
      {"c", "c++", ReadBackFault::TokenSign, 1, "at"},
      {"b", "b&b", ReadBackFault::TokenSign, 1, "ly"},
      {"a", "30+-fuif", ReadBackFault::TokenSign, 2, "at"},
      {"a", "ab\tcd", ReadBackFault::ControlByte, 2, "ii"},
      {"a", "ab\x7F", ReadBackFault::ControlByte, 2, ""},
      {"a", "\xE1", ReadBackFault::SharedRecordByte, 0, "a"},
      {"\xE1", "\xE1" "a", ReadBackFault::SharedRecordByte, 0, "a"},
      {"a", "'", ReadBackFault::SharedRecordByte, 0, "\xA7"},
      {"a", "1st", ReadBackFault::None, 0, ""},
      {"a", "+", ReadBackFault::None, 0, ""},  // a one-letter '+' is its own record
  };
  for (const Case& c : cases) {
    const KeptWord kept = Check(c.previous, c.word);
    EXPECT_EQ(kept.Why.Fault, c.fault) << c.word;
    EXPECT_EQ(kept.Kept, c.fault == ReadBackFault::None) << c.word;
    if (c.fault == ReadBackFault::None) continue;
    EXPECT_EQ(kept.At, c.at) << c.word;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept.Why.ReadsAs), kept.Why.ReadsAsLength),
              c.readsAs)
        << c.word;
  }
  // Where the compiler would stop, that is what the rule names.
  const KeptWord stop = Check("a", "\xE1+");
  EXPECT_TRUE(stop.NoCode);
  EXPECT_EQ(stop.At, 0);
  const KeptWord first = Check("a", "b+\xE1");
  EXPECT_FALSE(first.NoCode);
  EXPECT_EQ(first.At, 1);
}

// The plain bytes against both rules: a word of two or more bytes that
// holds one anywhere, after a previous word that shares any part of it, is
// kept; and every other byte below 0x80 is one that a rule refuses in some
// word, so that the plain bytes are all the rules allow among them.
TEST(PlainWordBytes, KeptWhereverTheyStandAndTheOnlyAsciiBytesThatAre) {
  const std::string filler(30, 'k');
  for (int value = 0; value < 256; ++value) {
    const char byte = static_cast<char>(value);
    if (!IsPlainWordByte(static_cast<std::uint8_t>(value))) {
      if (value < 0x80 && !IsCapital(value)) {
        EXPECT_FALSE(Check("a", std::string("k") + byte).Kept) << value;
      }
      continue;
    }
    for (std::size_t length = 2; length <= filler.size(); ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        std::string word = filler.substr(0, length);
        word[at] = byte;
        for (std::size_t shared = 0; shared <= length; ++shared) {
          const std::string previous = word.substr(0, shared) + (shared < length ? "\xE1" : "");
          EXPECT_TRUE(Check(previous.empty() ? "a" : previous, word).Kept)
              << value << " at " << at << " of " << length << ", sharing " << shared;
        }
      }
    }
  }
}

TEST(PlainWordBytes, VectorAndByteByByteAsEachByteOnEveryLength) {
  for (int value = 0; value < 256; ++value) {
    const bool plain = IsPlainWordByte(static_cast<std::uint8_t>(value));
    for (std::size_t length = 0; length <= WordStringCapacity; ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        WordString text;
        std::memset(text.Text(), 'k', WordStringCapacity);
        text[at] = static_cast<std::uint8_t>(value);
        text.Bytes[0] = static_cast<std::uint8_t>(length);
        ASSERT_EQ(AllPlainWordBytesByteByByte(text.Text(), length), plain)
            << value << " at " << at << " of " << length;
        ASSERT_EQ(AllPlainWordBytes(text), plain) << value << " at " << at << " of " << length;
      }
      // Bytes past the text are not looked at.
      if (length < WordStringCapacity) {
        WordString text;
        std::memset(text.Text(), 'k', WordStringCapacity);
        text[length] = static_cast<std::uint8_t>(value);
        text.Bytes[0] = static_cast<std::uint8_t>(length);
        ASSERT_TRUE(AllPlainWordBytes(text)) << value << " after " << length;
      }
    }
  }
  EXPECT_TRUE(AllPlainWordBytesByteByByte(nullptr, 0));
}

}  // namespace
}  // namespace lexiform
