// The line rules of BufReadLine at every capacity.
#include <gtest/gtest.h>

#include "buffile/file_block.h"
#include "buffile/word_string.h"
#include "tests/support/fake_os.h"
#include "tests/support/test_block.h"

namespace lexiform {
namespace {

using testing::FakeOs;
using testing::TestBlock;

struct LineResult {
  Status status;
  std::string text;
  bool operator==(const LineResult&) const = default;
};

std::ostream& operator<<(std::ostream& out, const LineResult& r) {
  out << "{" << r.status << ", \"";
  for (unsigned char c : r.text) {
    if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out << hex;
    } else {
      out << c;
    }
  }
  return out << "\"}";
}

// Reads lines until a status other than 0, which is kept as the last entry.
std::vector<LineResult> ReadAllLines(const std::string& content,
                                     std::uint16_t capacity, std::int16_t max) {
  FakeOs os;
  os.SetFile("list", content);
  TestBlock block(capacity);
  EXPECT_EQ(testing::OpenBlock(block, "list", 0), 0);
  std::vector<LineResult> out;
  for (int guard = 0; guard < 10000; ++guard) {
    WordString line;
    Status status = BufReadLine(block.get(), line.Bytes, max);
    out.push_back({status, std::string(line.View())});
    if (status != 0) break;
  }
  return out;
}

struct LineCase {
  const char* what;
  std::string content;
  std::int16_t max;
  std::vector<LineResult> lines;
};

const std::vector<LineCase> kLineCases = {
    {"empty file", "", 80, {{-1, ""}}},
    {"CR LF lines", "ab\r\ncd\r\n", 80, {{0, "ab"}, {0, "cd"}, {-1, ""}}},
    {"last line without line end", "ab\r\ncd", 80,
     {{0, "ab"}, {0, "cd"}, {-1, ""}}},
    {"0x1A ends the last line", "ab\x1A", 80, {{0, "ab"}, {-1, ""}}},
    {"only one 0x1A is dropped", "ab\x1A\x1A", 80, {{0, "ab\x1A"}, {-1, ""}}},
    {"0x1A alone after the last line end", "ab\r\n\x1A", 80,
     {{0, "ab"}, {-1, ""}}},
    {"0x1A inside a line stays", "a\x1A" "b\r\n", 80,
     {{0, "a\x1A" "b"}, {-1, ""}}},
    {"0x1A before CR LF stays", "ab\x1A\r\n", 80,
     {{0, "ab\x1A"}, {-1, ""}}},
    {"long line in pieces of Max", "abcdefg\r\nh", 3,
     {{0, "abc"}, {0, "def"}, {0, "g"}, {0, "h"}, {-1, ""}}},
    {"line of exactly Max then CR LF", "abc\r\nd", 3,
     {{0, "abc"}, {0, ""}, {0, "d"}, {-1, ""}}},
    {"CR alone ends a line", "ab\rcd\r", 80, {{0, "ab"}, {0, "cd"}, {-1, ""}}},
    {"CR CR LF gives an empty line", "ab\r\r\ncd", 80,
     {{0, "ab"}, {0, ""}, {0, "cd"}, {-1, ""}}},
    {"LF is an ordinary byte", "ab\ncd\nef\n", 4,
     {{0, "ab\nc"}, {0, "d\nef"}, {0, "\n"}, {-1, ""}}},
    {"CR as the last byte with no text", "ab\r\n\r", 80, {{0, "ab"}, {-1, ""}}},
    {"empty lines", "\r\n\r\nx", 80, {{0, ""}, {0, ""}, {0, "x"}, {-1, ""}}},
    {"0x1A then CR at the end", "ab\x1A\r", 80, {{0, "ab"}, {-1, ""}}},
    {"NUL bytes are ordinary", std::string("a\0b\r\n", 5), 80,
     {{0, std::string("a\0b", 3)}, {-1, ""}}},
};

TEST(ReadLine, LineRulesAtEveryCapacity) {
  for (std::uint16_t capacity : testing::TestCapacities()) {
    for (const LineCase& c : kLineCases) {
      SCOPED_TRACE(::testing::Message() << c.what << ", capacity " << capacity);
      EXPECT_EQ(ReadAllLines(c.content, capacity, c.max), c.lines);
    }
  }
}

// A list long enough that most lines are taken inline, where the line end
// lies well inside the buffer: lines of every length around the vectors of
// sixteen and around Max, with each kind of line end, LF and 0x1A bytes
// inside lines, a 0x1A at the very end. Capacity 1 never leaves the room
// the inline path needs, so every line there goes the general way; every
// other capacity and Max must give the same lines.
std::string MixedLongList() {
  const char* ends[] = {"\r\n", "\r", "\r\r\n", "\n\r\n"};
  std::string list;
  for (int length = 0; length <= 90; ++length) {
    for (int e = 0; e < 4; ++e) {
      std::string line;
      for (int i = 0; i < length; ++i) line += static_cast<char>('a' + (i + e) % 26);
      if (length > 4 && e == 1) line[length / 2] = '\x1A';
      if (length > 6 && e == 3) line[3] = '\n';
      list += line + ends[e];
    }
  }
  return list + "last\x1A";
}

TEST(ReadLine, InlineAndGeneralReadingAgree) {
  const std::string list = MixedLongList();
  for (std::int16_t max : {std::int16_t{3}, std::int16_t{8}, std::int16_t{9},
                           std::int16_t{16}, std::int16_t{30}, std::int16_t{31},
                           std::int16_t{32}, std::int16_t{33}, std::int16_t{80}}) {
    const std::vector<LineResult> general = ReadAllLines(list, 1, max);
    for (std::uint16_t capacity : {std::uint16_t{40}, std::uint16_t{97},
                                   std::uint16_t{1000}, std::uint16_t{9980}}) {
      SCOPED_TRACE(::testing::Message() << "Max " << max << ", capacity " << capacity);
      EXPECT_EQ(ReadAllLines(list, capacity, max), general);
    }
  }
}

// However a line is taken, the bytes of the string past it keep their
// values. (A 0x1A dropped from the end of the file's last line has been
// stored, so the list's last 0x1A is left out here.)
TEST(ReadLine, BytesPastTheLineAreLeftAlone) {
  constexpr std::uint8_t kMark = 0xEE;
  std::string list = MixedLongList();
  list.pop_back();
  for (std::uint16_t capacity : {std::uint16_t{1}, std::uint16_t{97}, std::uint16_t{9980}}) {
    FakeOs os;
    os.SetFile("list", list);
    TestBlock block(capacity);
    ASSERT_EQ(testing::OpenBlock(block, "list", 0), 0);
    for (int guard = 0; guard < 10000; ++guard) {
      WordString line;
      std::memset(line.Bytes, kMark, sizeof line.Bytes);
      Status status = BufReadLine(block.get(), line.Bytes, WordStringCapacity);
      for (int k = line.Length(); k < WordStringCapacity; ++k) {
        ASSERT_EQ(line.Text()[k], kMark) << "capacity " << capacity << ", line " << guard;
      }
      if (status != 0) break;
    }
  }
}

TEST(ReadLine, EndOfFileRepeats) {
  FakeOs os;
  os.SetFile("list", "ab");
  TestBlock block(4);
  ASSERT_EQ(testing::OpenBlock(block, "list", 0), 0);
  WordString line;
  EXPECT_EQ(BufReadLine(block.get(), line.Bytes, 80), 0);
  for (int i = 0; i < 3; ++i) {
    std::size_t before = os.CallCount();
    EXPECT_EQ(BufReadLine(block.get(), line.Bytes, 80), BufStatusEof);
    EXPECT_EQ(line.Length(), 0);
    EXPECT_EQ(os.CallCount(), before) << "no call once at end";
  }
}

TEST(ReadLine, MaxZeroOrNegativeConsumesNothing) {
  for (std::int16_t max : {std::int16_t{0}, std::int16_t{-1}, std::int16_t{-32768}}) {
    FakeOs os;
    os.SetFile("list", "abc\r\n");
    TestBlock block(8);
    ASSERT_EQ(testing::OpenBlock(block, "list", 0), 0);
    WordString line;
    line.Assign("junk");
    EXPECT_EQ(BufReadLine(block.get(), line.Bytes, max), 0);
    EXPECT_EQ(line.Length(), 0);
    EXPECT_EQ(os.CallCount(), 1u) << "only the open";
    EXPECT_EQ(BufReadLine(block.get(), line.Bytes, 80), 0);
    EXPECT_EQ(line.View(), "abc");
  }
}

TEST(ReadLine, LineEndWithZeroSecondByte) {
  testing::LineEndGuard restore;
  LineEnd[1] = 0;
  for (std::uint16_t capacity : testing::TestCapacities()) {
    SCOPED_TRACE(capacity);
    std::vector<LineResult> expected = {{0, "ab"}, {0, "cd"}, {0, "e\n"}, {-1, ""}};
    EXPECT_EQ(ReadAllLines(std::string("ab\r\0cd\re\n", 9), capacity, 80),
              expected);
  }
}

TEST(ReadLine, ReadErrorKeepsBytesStoredSoFar) {
  FakeOs os;
  os.SetFile("list", "abcdef\r\n");
  TestBlock block(4);
  ASSERT_EQ(testing::OpenBlock(block, "list", 0), 0);
  // Calls: open, then seek + read for each refill; fail the second read.
  os.FailNth(testing::OsCall::Read, 2, EIO);
  std::uint8_t buffer[80];
  std::uint16_t count = 99;
  EXPECT_EQ(BufReadLineBytes(block.get(), buffer, &count, 80), EIO);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "abcd");
  EXPECT_EQ(block->Remaining, 0);
  EXPECT_EQ(block->AtEof, 0);
  // A later read tries the refill again.
  EXPECT_EQ(BufReadLineBytes(block.get(), buffer, &count, 80), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), count), "ef");
}

TEST(ReadLine, LengthByteIsSetOnEveryReturn) {
  FakeOs os;
  os.SetFile("list", "");
  TestBlock block(4);
  ASSERT_EQ(testing::OpenBlock(block, "list", 0), 0);
  WordString line;
  line.Assign("old");
  EXPECT_EQ(BufReadLine(block.get(), line.Bytes, 80), BufStatusEof);
  EXPECT_EQ(line.Length(), 0);
}

}  // namespace
}  // namespace lexiform
