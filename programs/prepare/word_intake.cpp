#include "programs/prepare/word_intake.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "buffile/byte_vector.h"
#include "buffile/word_string.h"
#include "dictionary/dictionary_format.h"
#include "programs/prepare/utf8_display.h"
#include "wordlist/code_page.h"
#include "wordlist/lower_case.h"
#include "wordlist/word_acceptance.h"

namespace lexiform::prepare {

namespace {

constexpr std::uint8_t kLf = 0x0A;
constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kEndOfFileMark = 0x1A;
constexpr std::uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
constexpr std::uint8_t kFirstNonAscii = 0x80;

static_assert(PaddedWordSize <= WordStringCapacity);
static_assert(MaxWordLength < PaddedWordSize);

bool IsBlank(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// What one line holds, converted: the first PaddedWordSize bytes of the
// word and its length, and the first character code page 437 lacks.
struct LineText {
  const std::uint8_t* Begin;  // after leading white space
  const std::uint8_t* End;    // before the line end
  std::size_t Length = 0;     // bytes of the word, trailing white space left off
  bool Lacks = false;
  char32_t Lacking = 0;
  char32_t Lowered = 0;  // the first capital taken as its small letter
};

namespace bv = byte_vector;

std::uint32_t LineEndBits(ByteVector bytes) {
  return bv::HighBits(bv::Or(bv::Equal(bytes, bv::Splat(kLf)), bv::Equal(bytes, bv::Splat(kCr))));
}

// Line ends in [p, end), sixteen bytes at a time where there are so many.
std::size_t CountLineEnds(const std::uint8_t* p, const std::uint8_t* end, bool vectors) {
  std::size_t count = 0;
  if (vectors) {
    for (; end - p >= ByteVectorSize; p += ByteVectorSize) {
      count += static_cast<std::size_t>(std::popcount(LineEndBits(bv::Load(p))));
    }
  }
  for (; p < end; ++p) count += (*p == kLf) | (*p == kCr);
  return count;
}

// The length of the line at `p` when it is one the byte-by-byte reading
// would take as it stands: it ends within the 32 bytes from `p` on, holds
// at most 30 bytes, and has no white space at either end and, in UTF-8,
// no byte of 0x80 or more. Otherwise -1. The line's bytes, and zeros after
// them up to PaddedWordSize, go to `out`.
int PlainShortLine(const std::uint8_t* p, bool utf8, std::uint8_t* out) {
  const ByteVector low = bv::Load(p);
  const ByteVector high = bv::Load(p + ByteVectorSize);
  const std::uint32_t ends = LineEndBits(low) | LineEndBits(high) << ByteVectorSize;
  if (ends == 0) return -1;
  const int length = std::countr_zero(ends);
  if (length > MaxWordLength) return -1;
  const std::uint32_t nonAscii = bv::HighBits(low) | bv::HighBits(high) << ByteVectorSize;
  if (utf8 && (nonAscii & LowBits(length)) != 0) return -1;
  if (length > 0 && (IsBlank(p[0]) || IsBlank(p[length - 1]))) return -1;
  bv::Store(out, bv::And(low, BytesBelow(length)));
  bv::Store(out + ByteVectorSize, bv::And(high, BytesBelow(length - ByteVectorSize)));
  return length;
}

static_assert(PaddedWordSize == 2 * ByteVectorSize);

}  // namespace

ListSpan PrepareListBytes(std::vector<std::uint8_t>& buffer, std::size_t size, TextForm form) {
  if (size > 0 && buffer[size - 1] == kEndOfFileMark) --size;
  std::size_t start = 0;
  if (form == TextForm::Utf8 && size >= sizeof kByteOrderMark &&
      std::memcmp(buffer.data(), kByteOrderMark, sizeof kByteOrderMark) == 0) {
    start = sizeof kByteOrderMark;
  }
  // Every line, the last one too, ends at a line-end byte.
  buffer[size] = kLf;
  return {start, size};
}

std::vector<std::size_t> SplitIntoPieces(const std::vector<std::uint8_t>& buffer, ListSpan span,
                                         std::size_t count) {
  std::vector<std::size_t> ends;
  const std::size_t length = span.End - span.Begin;
  for (std::size_t i = 1; i < count; ++i) {
    std::size_t at = span.Begin + length / count * i;
    if (!ends.empty() && at < ends.back()) at = ends.back();
    const void* lf = std::memchr(buffer.data() + at, kLf, span.End - at);
    if (lf == nullptr) break;
    const std::size_t end = static_cast<const std::uint8_t*>(lf) - buffer.data() + 1;
    if (end >= span.End) break;
    if (ends.empty() || end > ends.back()) ends.push_back(end);
  }
  ends.push_back(span.End);
  return ends;
}

namespace {

// Why the line from `lineStart` stops at `at`, a byte that is no character
// of `form`: the byte and its column, and for UTF-8 the encoding the line
// looks like.
IntakeFailure UndecodableLine(TextForm form, const std::uint8_t* lineStart, const std::uint8_t* at,
                              const std::uint8_t* end, std::uint32_t line) {
  const std::uint8_t* lineEnd = at;
  while (lineEnd < end && *lineEnd != kLf && *lineEnd != kCr) ++lineEnd;
  const std::size_t column = static_cast<std::size_t>(at - lineStart) + 1;
  char where[96];
  if (form == TextForm::Utf8) {
    std::snprintf(where, sizeof where, "not valid UTF-8 (byte 0x%02X at column %zu)", *at, column);
    return {line, where, LikelySingleByteText(lineStart, static_cast<std::size_t>(lineEnd - lineStart))};
  }
  std::snprintf(where, sizeof where, "byte 0x%02X at column %zu is no character of %s", *at, column,
                SourceTextTitle(form));
  return {line, where};
}

void TakeLines(std::vector<std::uint8_t>& buffer, std::size_t begin, std::size_t pieceEnd,
               TextForm form, PieceWords& result, DropLog& log, bool vectors) {
  const std::uint8_t* p = buffer.data() + begin;
  const std::uint8_t* const end = buffer.data() + pieceEnd;
  std::uint8_t* write = buffer.data() + begin;
  // Every form but code page 437 has bytes of 0x80 and above decoded.
  const bool decodes = form != TextForm::Cp437;
  // A word for each line at most: the lines are counted first, so that
  // the words need no more room than they take.
  result.Words.reserve(CountLineEnds(p, end, vectors) + 1);

  WordString word;
  // JudgeLine's limits only: no line equals an empty word.
  const WordString noWord;
  std::uint32_t line = 0;
  // The word in `word`, lowered, goes where the text of its piece was read
  // already.
  auto keep = [&]() {
    std::memcpy(write, word.Text(), word.Length());
    write += word.Length();
    *write = word.Length();
    result.Words.push_back(
        {static_cast<std::uint32_t>(WordOrderKey({word.Text(), word.Length()}) >> KeyTopShift),
         static_cast<std::uint32_t>(write - buffer.data()), line});
    ++write;
  };
  while (p < end) {
    ++line;
    // Most lines are short and plain; the 32 bytes looked at lie in the
    // piece.
    if (vectors && end - p >= PaddedWordSize) {
      const int length = PlainShortLine(p, decodes, word.Text());
      if (length >= 0) {
        p += length;
        p += (*p == kCr && p + 1 < end && p[1] == kLf) ? 2 : 1;
        if (length == 0) {
          ++result.EmptyLines;
          continue;
        }
        word.Bytes[0] = static_cast<std::uint8_t>(length);
        LowerCaseAscii(word);
        keep();
        continue;
      }
    }
    const std::uint8_t* const lineStart = p;
    while (IsBlank(*p)) ++p;
    LineText text;
    text.Begin = p;
    std::memset(word.Text(), 0, PaddedWordSize);
    std::uint8_t* out = word.Text();
    std::size_t n = 0;
    for (;;) {
      const std::uint8_t c = *p;
      if (c == kLf || c == kCr) break;
      std::uint8_t byte = c;
      if (c < kFirstNonAscii || !decodes) {
        ++p;
      } else {
        char32_t character = 0;
        const int length =
            DecodeSourceCharacter(form, p, static_cast<std::size_t>(end - p), character);
        if (length == 0) {
          result.Failure = UndecodableLine(form, lineStart, p, end, line);
          result.Lines = line;
          return;
        }
        p += length;
        bool lowered = false;
        std::optional<std::uint8_t> converted = Cp437ByteFor(character, lowered);
        if (lowered && text.Lowered == 0) text.Lowered = character;
        if (!converted) {
          if (!text.Lacks) text.Lacking = character;
          text.Lacks = true;
          continue;
        }
        byte = *converted;
      }
      if (n < PaddedWordSize) out[n] = byte;
      ++n;
      if (!IsBlank(byte)) text.Length = n;
    }
    text.End = p;
    if (p < end) p += (*p == kCr && p + 1 < end && p[1] == kLf) ? 2 : 1;

    if (text.Lacks) {
      log.CountLacking(text.Lacking);
      if (log.Wanted(DropReason::NotInCodePage, line)) {
        log.Add({line, DropReason::NotInCodePage, ShowSource(form, text.Begin, text.End - text.Begin),
                 ShowCharacter(text.Lacking) + " is not in code page 437"});
      } else {
        log.Count(DropReason::NotInCodePage);
      }
      continue;
    }
    if (text.Length == 0) {
      ++result.EmptyLines;
      continue;
    }
    // Trailing white space is no part of the word.
    if (text.Length < PaddedWordSize) std::memset(out + text.Length, 0, PaddedWordSize - text.Length);
    word.Bytes[0] = static_cast<std::uint8_t>(std::min<std::size_t>(text.Length, MaxWordLength + 1));
    LowerCaseAscii(word);
    if (JudgeLine(word, noWord) == LineFate::TooLong) {
      if (log.Wanted(DropReason::TooLong, line)) {
        std::string shown = ShowSource(form, text.Begin, text.End - text.Begin);
        log.Add({line, DropReason::TooLong, shown,
                 std::to_string(text.Length) + " bytes in code page 437, more than " +
                     std::to_string(MaxWordLength)});
      } else {
        log.Count(DropReason::TooLong);
      }
      continue;
    }
    if (text.Lowered != 0) log.CountLowered(text.Lowered);
    keep();
  }
  result.Lines = line;
}

}  // namespace

void TakePiece(std::vector<std::uint8_t>& buffer, std::size_t begin, std::size_t end,
               TextForm form, PieceWords& out, DropLog& log) {
  TakeLines(buffer, begin, end, form, out, log, true);
}

void TakePieceByteByByte(std::vector<std::uint8_t>& buffer, std::size_t begin, std::size_t end,
                         TextForm form, PieceWords& out, DropLog& log) {
  TakeLines(buffer, begin, end, form, out, log, false);
}

}  // namespace lexiform::prepare
