#include "programs/prepare/word_intake.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "buffile/byte_vector.h"
#include "buffile/word_string.h"
#include "dictionary/dictionary_format.h"
#include "programs/prepare/utf8_display.h"
#include "wordlist/lower_case.h"

namespace lexiform::prepare {

namespace {

constexpr std::uint8_t kLf = 0x0A;
constexpr std::uint8_t kCr = 0x0D;

static_assert(PaddedWordSize <= WordStringCapacity);
static_assert(MaxWordLength < PaddedWordSize);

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

// The length of the line at `p` when it is one the judge would take as it
// stands: it ends within the 32 bytes from `p` on, holds at most 30 bytes,
// and has no white space at either end and, in an encoding that is
// decoded (all but code page 437), no byte of 0x80 or more. Otherwise -1. The line's bytes, and zeros after them up to
// PaddedWordSize, go to `out`.
int PlainShortLine(const std::uint8_t* p, bool decodes, std::uint8_t* out) {
  const ByteVector low = bv::Load(p);
  const ByteVector high = bv::Load(p + ByteVectorSize);
  const std::uint32_t ends = LineEndBits(low) | LineEndBits(high) << ByteVectorSize;
  if (ends == 0) return -1;
  const int length = std::countr_zero(ends);
  if (length > MaxWordLength) return -1;
  const std::uint32_t nonAscii = bv::HighBits(low) | bv::HighBits(high) << ByteVectorSize;
  if (decodes && (nonAscii & LowBits(length)) != 0) return -1;
  if (length > 0 && (IsBlank(p[0]) || IsBlank(p[length - 1]))) return -1;
  bv::Store(out, bv::And(low, BytesBelow(length)));
  bv::Store(out + ByteVectorSize, bv::And(high, BytesBelow(length - ByteVectorSize)));
  return length;
}

static_assert(PaddedWordSize == 2 * ByteVectorSize);

// The first line end at or after `p`; the piece's last line has one.
const std::uint8_t* LineEnd(const std::uint8_t* p) {
  while (*p != kLf && *p != kCr) ++p;
  return p;
}

// Past the line end at `p`: CR LF is one.
const std::uint8_t* PastLineEnd(const std::uint8_t* p, const std::uint8_t* end) {
  return p + ((*p == kCr && p + 1 < end && p[1] == kLf) ? 2 : 1);
}

// Taking the lines of one piece: each word goes where the text of its
// piece was read already.
class LineTaker {
 public:
  LineTaker(std::uint8_t* buffer, std::size_t begin, std::size_t end, TextForm form,
            PieceWords& out, DropLog& log)
      : buffer_(buffer), p_(buffer + begin), end_(buffer + end), write_(buffer + begin),
        form_(form), out_(out), log_(log) {}

  void TakeAll(bool vectors) {
    // A word for each line at most: the lines are counted first, so that
    // the words need no more room than they take.
    out_.Words.reserve(CountLineEnds(p_, end_, vectors) + 1);
    const bool decodes = form_ != TextForm::Cp437;
    while (p_ < end_) {
      ++line_;
      // Most lines are short and plain; the 32 bytes looked at lie in the
      // piece.
      if (vectors && end_ - p_ >= PaddedWordSize && TakePlainLine(decodes)) continue;
      if (!TakeJudgedLine()) break;
    }
    out_.Lines = line_;
  }

 private:
  bool TakePlainLine(bool decodes) {
    const int length = PlainShortLine(p_, decodes, word_.Text());
    if (length < 0) return false;
    p_ = PastLineEnd(p_ + length, end_);
    if (length == 0) {
      ++out_.EmptyLines;
      return true;
    }
    word_.Bytes[0] = static_cast<std::uint8_t>(length);
    LowerCaseAscii(word_);
    Keep(word_);
    return true;
  }

  // False when the line stops the intake.
  bool TakeJudgedLine() {
    const std::uint8_t* const lineEnd = LineEnd(p_);
    judge_.Start(form_);
    judge_.Take(p_, lineEnd, false);
    p_ = lineEnd < end_ ? PastLineEnd(lineEnd, end_) : lineEnd;
    const LineVerdict verdict = judge_.Verdict();
    if (verdict == LineVerdict::Word) {
      CountLoweredCapital(judge_, log_);
      Keep(judge_.Word());
      return true;
    }
    return SettleLineNotKept(judge_, verdict, line_, out_, log_);
  }

  void Keep(const WordString& word) {
    const WordBytes bytes(word.Text(), word.Length());
    std::memcpy(write_, word.Text(), word.Length());
    write_ += word.Length();
    *write_ = word.Length();
    out_.Words.push_back({static_cast<std::uint32_t>(write_ - buffer_), line_});
    out_.Letters |= LetterBit(bytes);
    ++write_;
  }

  std::uint8_t* const buffer_;
  const std::uint8_t* p_;
  const std::uint8_t* const end_;
  std::uint8_t* write_;
  const TextForm form_;
  PieceWords& out_;
  DropLog& log_;
  std::uint32_t line_ = 0;
  WordString word_;
  LineJudge judge_;
};

}  // namespace

void CountLoweredCapital(const LineJudge& judge, DropLog& log) {
  if (judge.Lowered() != 0) log.CountLowered(judge.Lowered());
}

std::uint32_t LetterBit(WordBytes word) {
  if (word.size() != 1 || !IsIndexLetter(word[0])) return 0;
  return 1u << (word[0] - FirstIndexLetter);
}

bool SettleLineNotKept(const LineJudge& judge, LineVerdict verdict, std::uint32_t line,
                       PieceWords& out, DropLog& log) {
  switch (verdict) {
    case LineVerdict::Word:
      return true;
    case LineVerdict::Empty:
      ++out.EmptyLines;
      return true;
    case LineVerdict::NotInCodePage:
      log.CountLacking(judge.Lacking());
      if (log.Wanted(DropReason::NotInCodePage, line)) {
        log.Add({line, DropReason::NotInCodePage, judge.Shown(),
                 ShowCharacter(judge.Lacking()) + " is not in code page 437"});
      } else {
        log.Count(DropReason::NotInCodePage);
      }
      return true;
    case LineVerdict::TooLong:
      if (log.Wanted(DropReason::TooLong, line)) {
        log.Add({line, DropReason::TooLong, judge.Shown(),
                 std::to_string(judge.Length()) + " bytes in code page 437, more than " +
                     std::to_string(MaxWordLength)});
      } else {
        log.Count(DropReason::TooLong);
      }
      return true;
    case LineVerdict::NotUtf8: {
      char where[96];
      if (judge.Form() == TextForm::Utf8) {
        std::snprintf(where, sizeof where, "not valid UTF-8 (byte 0x%02X at column %zu)",
                      judge.BadByte(), judge.BadColumn());
        out.Failure = IntakeFailure{line, where, judge.Likely()};
      } else {
        std::snprintf(where, sizeof where, "byte 0x%02X at column %zu is no character of %s",
                      judge.BadByte(), judge.BadColumn(), SourceTextTitle(judge.Form()));
        out.Failure = IntakeFailure{line, where};
      }
      out.Lines = line;
      return false;
    }
  }
  return true;
}

std::vector<std::size_t> SplitIntoPieces(const std::uint8_t* buffer, std::size_t begin,
                                         std::size_t end, std::size_t count) {
  std::vector<std::size_t> ends;
  const std::size_t length = end - begin;
  for (std::size_t i = 1; i < count; ++i) {
    std::size_t at = begin + length / count * i;
    if (!ends.empty() && at < ends.back()) at = ends.back();
    const void* lf = std::memchr(buffer + at, kLf, end - at);
    if (lf == nullptr) break;
    const std::size_t pieceEnd = static_cast<const std::uint8_t*>(lf) - buffer + 1;
    if (pieceEnd >= end) break;
    if (ends.empty() || pieceEnd > ends.back()) ends.push_back(pieceEnd);
  }
  ends.push_back(end);
  return ends;
}

void TakePiece(std::uint8_t* buffer, std::size_t begin, std::size_t end, TextForm form,
               PieceWords& out, DropLog& log) {
  LineTaker(buffer, begin, end, form, out, log).TakeAll(true);
}

void TakePieceByteByByte(std::uint8_t* buffer, std::size_t begin, std::size_t end,
                         TextForm form, PieceWords& out, DropLog& log) {
  LineTaker(buffer, begin, end, form, out, log).TakeAll(false);
}

}  // namespace lexiform::prepare
