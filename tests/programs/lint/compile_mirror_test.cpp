// The compiler's view of a piece taken the short way, for a piece whose
// every byte is a plain word byte, held against the long way on the same
// pieces: every byte value at every position of pieces of every length a
// line may have in one piece, after previous words that share any part of
// it; and the shape of such a line held against the shape found by
// looking at its bytes.
#include "programs/lint/compile_mirror.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dictionary/storable_word.h"
#include "programs/lint/escaped_bytes.h"
#include "programs/lint/line_shape.h"
#include "wordlist/code_page.h"
#include "wordlist/list_file.h"

namespace lexiform::lint {
namespace {

WordString Piece(const std::string& text) {
  WordString piece;
  piece.Assign(text);
  return piece;
}

void ExpectSameOutcome(const std::string& previous, const std::string& text) {
  CompileMirror shortWay;
  CompileMirror longWay;
  shortWay.Take(Piece(previous));
  longWay.Take(Piece(previous));
  const PieceOutcome fast = shortWay.Take(Piece(text), /*plainBytes=*/true);
  const PieceOutcome plain = longWay.Take(Piece(text), /*plainBytes=*/false);
  const std::string where = "\"" + ShowSafely(text) + "\" after \"" + ShowSafely(previous) + "\"";
  ASSERT_EQ(fast.Fate, plain.Fate) << where;
  ASSERT_EQ(fast.Shared, plain.Shared) << where;
  ASSERT_EQ(fast.InvalidAt, plain.InvalidAt) << where;
  ASSERT_EQ(fast.NotReadBack.Fault, plain.NotReadBack.Fault) << where;
  ASSERT_EQ(fast.NotReadBack.At, plain.NotReadBack.At) << where;
  ASSERT_EQ(fast.Counted, plain.Counted) << where;
  ASSERT_EQ(fast.WordNumber, plain.WordNumber) << where;
  ASSERT_EQ(shortWay.Written(), longWay.Written()) << where;
  ASSERT_EQ(shortWay.Piece().View(), longWay.Piece().View()) << where;
}

// Every length a word may have and two or more vectors cover, and the
// longest lines of one piece, which are no words.
const std::vector<std::size_t> kLengths = [] {
  std::vector<std::size_t> lengths;
  for (std::size_t length = 1; length <= 33; ++length) lengths.push_back(length);
  lengths.push_back(LineMax - 1);
  return lengths;
}();

TEST(CompileMirror, PlainPiecesTakenShortAsLong) {
  std::vector<std::string> plainBytes;
  for (int value = 0; value < 256; ++value) {
    if (IsPlainWordByte(static_cast<std::uint8_t>(value))) {
      plainBytes.emplace_back(1, static_cast<char>(value));
    }
  }
  ASSERT_FALSE(plainBytes.empty());
  for (const std::string& byte : plainBytes) {
    for (std::size_t length : kLengths) {
      for (std::size_t at = 0; at < length; ++at) {
        std::string text(length, 'm');
        text[at] = byte[0];
        for (std::size_t shared : {std::size_t{0}, at, at + 1, length}) {
          if (shared > length) continue;
          ExpectSameOutcome(text.substr(0, shared) + "n", text);
          ExpectSameOutcome(text.substr(0, shared) + "\xE1", text);
        }
        ExpectSameOutcome(text, text);
      }
    }
  }
}

TEST(CompileMirror, NoAccentedCapitalIsAPlainByte) {
  // The check looks for accented capitals only in words that are not
  // plain: every one of them is a byte of code page 437 above ASCII.
  for (int value = 0; value < 256; ++value) {
    const char32_t c = Cp437ToUnicode(static_cast<std::uint8_t>(value));
    if (c >= 0xC0 && c <= 0xDE) {
      EXPECT_FALSE(IsPlainWordByte(static_cast<std::uint8_t>(value))) << value;
    }
  }
}

TEST(LineShape, APlainLineTakenWithoutALookAsWithOne) {
  for (int value = 0; value < 256; ++value) {
    if (!IsPlainWordByte(static_cast<std::uint8_t>(value))) continue;
    for (std::size_t length = 0; length < static_cast<std::size_t>(LineMax); ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        std::string line(length, 'm');
        line[at] = static_cast<char>(value);
        LineShape looked;
        looked.TakeWhole(line);
        LineShape plain;
        plain.TakePlain(line);
        ASSERT_EQ(plain.Length(), looked.Length());
        ASSERT_EQ(plain.LfCount(), looked.LfCount());
        ASSERT_EQ(plain.Utf8(), looked.Utf8());
        ASSERT_EQ(plain.Head(), looked.Head());
      }
    }
  }
}

}  // namespace
}  // namespace lexiform::lint
