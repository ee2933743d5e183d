// A line's shape gathered piece by piece, as the line reader hands the
// pieces over (80 bytes, then the rest), held against the same judgements
// made on the whole line at once: its length, its LF bytes, the first
// UTF-8 sequence wherever it falls against a piece's end, and the head a
// report shows.
#include "programs/lint/line_shape.h"

#include <algorithm>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "programs/lint/escaped_bytes.h"
#include "programs/lint/utf8_scan.h"
#include "wordlist/list_file.h"

namespace lexiform::lint {
namespace {

// The first sequence's bytes, as the whole line shows them.
std::string WholeLineUtf8(std::string_view line) {
  auto sequence = FindUtf8Sequence(line);
  return sequence ? std::string(line.substr(sequence->Offset, sequence->Length)) : std::string();
}

void ExpectSameAsWholeLine(const std::string& line) {
  LineShape shape;
  if (line.size() < static_cast<std::size_t>(LineMax)) {
    shape.TakeWhole(line);
  } else {
    shape.Start();
    for (std::size_t at = 0; at < line.size(); at += LineMax) {
      shape.Take(std::string_view(line).substr(at, LineMax));
    }
  }
  EXPECT_EQ(shape.Length(), line.size());
  EXPECT_EQ(shape.LfCount(), static_cast<std::uint64_t>(std::count(line.begin(), line.end(), '\n')));
  EXPECT_EQ(std::string(shape.Utf8()), WholeLineUtf8(line));
  EXPECT_EQ(ShowSafely(shape.Head()), ShowSafely(line));
}

TEST(LineShape, ASequenceAcrossEveryPieceEnd) {
  const std::string sequences[] = {
      "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",  // well-formed: 2, 3 and 4 bytes
      "\xC3x", "\xE2\x82x", "\xF0\x9F\x98",            // cut short: none
      "\xE0\x80\x80", "\xED\xA0\x80",                  // overlong, surrogate: none
      "\xC3\xC3\xA9",                                  // a lead, then a sequence
  };
  for (const std::string& sequence : sequences) {
    for (std::size_t before = 0; before < 3 * LineMax; ++before) {
      for (std::size_t after : {0, 1, 5, 90}) {
        std::string line = std::string(before, 'x') + sequence + std::string(after, '\n');
        SCOPED_TRACE(::testing::Message() << "sequence of " << sequence.size() << " bytes after "
                                        << before << ", " << after << " after it");
        ExpectSameAsWholeLine(line);
      }
    }
  }
}

TEST(LineShape, TheHeadIsCutWhereTheWholeLineIs) {
  for (std::size_t length : {std::size_t{0}, ShownBytesMax - 1, ShownBytesMax, ShownBytesMax + 1,
                             std::size_t{1000}}) {
    ExpectSameAsWholeLine(std::string(length, '\\'));
  }
}

}  // namespace
}  // namespace lexiform::lint
