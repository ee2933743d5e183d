// The storable-record rule against the encoder itself: for each pair of
// words, UnstorableByteAt says the record cannot be written exactly when
// the encoder stops on it, and names the byte that has no code.
#include "dictionary/writer/storable_record.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "dictionary/writer/word_record.h"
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

}  // namespace
}  // namespace lexiform
