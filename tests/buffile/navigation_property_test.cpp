// Random sequences of read operations against a model that holds the whole
// file and an integer read position. The model follows each operation's
// steps one byte at a time with no buffer at all, so any difference points
// at buffering: a lost or repeated byte at a load boundary, a wrong
// backward reload, a read position that drifts from the bytes handed out.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "buffile/word_string.h"
#include "tests/buffile/navigation_support.h"

namespace lexiform {
namespace {

using testing::Reader;

// Seeded random operations run against the real block functions and against a plain in-memory
// reading of the same bytes. A Sequence draws its file, line end and operations from one
// generator; Run then hands each operation to a Reader and a Model and compares status, data and
// read position. Both sides use the global LineEnd, which the Sequence constructor sets, so one
// Sequence must be run before the next is constructed. The log collects the steps taken and is
// printed on a failure.
class Model {
 public:
  explicit Model(std::string file) : file_(std::move(file)) {}

  std::uint32_t Pos() const { return pos_; }
  void SeekRead(std::uint32_t target) { pos_ = target; }
  void Rewind() { pos_ = 0; }

  Status GetChar(std::uint8_t* byte) {
    if (pos_ >= Size()) return BufStatusEof;
    *byte = static_cast<std::uint8_t>(file_[pos_++]);
    return 0;
  }
  // Valid only after a successful GetChar; at position 0 the unsigned position would wrap.
  void Unget() { --pos_; }

  // From past the end, the step lands on the last byte.
  Status GetPrevChar(std::uint8_t* byte) {
    if (pos_ > Size()) pos_ = Size();
    if (pos_ == 0) return BufStatusBof;
    *byte = static_cast<std::uint8_t>(file_[--pos_]);
    return 0;
  }

  // Reading stops at max bytes without looking for the line end: with max 2, ab CR LF gives ab and
  // leaves the position at 2, and the next call returns an empty line and moves to 4. A max of 0
  // succeeds and reads nothing.
  Status ReadLine(std::string* line, std::int16_t max) {
    line->clear();
    std::uint8_t byte = 0;
    Status status = 0;
    while (static_cast<int>(line->size()) < max) {
      if ((status = GetChar(&byte)) != 0) break;
      if (byte == LineEnd[0]) {
        if ((status = GetChar(&byte)) != 0) break;
        if (byte != LineEnd[1]) Unget();
        return 0;
      }
      line->push_back(static_cast<char>(byte));
    }
    if (status == 0) return 0;
    if (status == BufStatusEof && !line->empty()) {
      // A last line without a line end still counts as a line. One trailing EndOfFileMark is
      // dropped, and if nothing else was on the line the end of file is reported. A mark before a
      // line end, or one that fills max, stays in the line.
      if (static_cast<std::uint8_t>(line->back()) == EndOfFileMark) line->pop_back();
      if (!line->empty()) status = 0;
    }
    return status;
  }

  Status ReadBytes(std::string* bytes, std::int16_t max) {
    bytes->clear();
    std::uint8_t byte = 0;
    Status status = 0;
    while (static_cast<int>(bytes->size()) < max) {
      if ((status = GetChar(&byte)) != 0) break;
      bytes->push_back(static_cast<char>(byte));
    }
    return bytes->empty() ? status : Status{0};
  }

  Status SkipPast(std::uint8_t target) {
    std::uint8_t byte = 0;
    for (;;) {
      Status status = GetChar(&byte);
      if (status != 0) return status;
      if (byte == target) return 0;
    }
  }

  Status SkipLines(std::int32_t lines, std::int32_t* linesLeft) {
    if (lines < 0 || lines == 1) {
      *linesLeft = lines;
      return 0;
    }
    if (lines == 0) {
      *linesLeft = 0;
      return FinishSkip(false);
    }
    bool afterLineEnd = false;
    bool lineBegun = false;
    std::uint8_t byte = 0;
    for (;;) {
      Status status = GetChar(&byte);
      if (status != 0) {
        if (lineBegun) --lines;
        *linesLeft = lines;
        return status;
      }
      if (byte == LineEnd[0]) {
        if (--lines == 1) {
          *linesLeft = 1;
          return FinishSkip(true);
        }
        afterLineEnd = true;
        lineBegun = false;
      } else if (afterLineEnd && LineEnd[1] != 0 && byte == LineEnd[1]) {
        // The second byte right after the first belongs to the line end and begins no line;
        // otherwise a file ending in CR LF would count one line too many.
        afterLineEnd = false;
      } else {
        afterLineEnd = false;
        lineBegun = true;
      }
    }
  }

  Status LinesBack(std::uint32_t lines) {
    std::uint8_t byte = 0;
    Status status = GetPrevChar(&byte);
    if (status != 0) return status;
    if (byte != LineEnd[0] && LineEnd[1] != 0 && byte == LineEnd[1]) {
      if ((status = GetPrevChar(&byte)) != 0) return status;
    }
    for (; lines != 0; --lines) {
      do {
        // No line end precedes the first line, so going back to it ends here with BufStatusBof and
        // the position at 0.
        if ((status = GetPrevChar(&byte)) != 0) return status;
      } while (byte != LineEnd[0]);
    }
    do {
      if ((status = GetChar(&byte)) != 0) return status;
    } while (byte != LineEnd[0]);
    if ((status = GetChar(&byte)) != 0) return status;
    if (byte != LineEnd[1]) Unget();
    return 0;
  }

  // Bytes stepped over are not given back on failure: a plain byte moves the position by one, a
  // second line-end byte without its first by up to two.
  Status BackOverLineEnd() {
    std::uint8_t byte = 0;
    Status status = GetPrevChar(&byte);
    if (status != 0) return status;
    if (byte == LineEnd[0]) return 0;
    if (LineEnd[1] == 0 || byte != LineEnd[1]) return BufStatusEof;
    if ((status = GetPrevChar(&byte)) != 0) return status;
    return byte == LineEnd[0] ? 0 : BufStatusEof;
  }

 private:
  std::uint32_t Size() const { return static_cast<std::uint32_t>(file_.size()); }

  Status FinishSkip(bool afterLineEnd) {
    std::uint8_t byte = 0;
    if (LineEnd[1] != 0) {
      Status status = GetChar(&byte);
      if (status != 0) return status;
      if (afterLineEnd && byte != LineEnd[1]) Unget();
    }
    return pos_ >= Size() ? BufStatusEof : Status{0};
  }

  std::string file_;
  // May lie beyond Size() after SeekRead, so the end is tested with >= and not ==.
  std::uint32_t pos_ = 0;
};

enum class Op {
  GetChar,
  GetThenUnget,
  GetPrevChar,
  Rewind,
  SeekRead,
  ReadLine,
  ReadBytes,
  SkipPast,
  SkipLines,
  LinesBack,
  BackOverLineEnd,
  Count
};

// Bytes that make line ends of every kind and 0x1A at the end of lines.
const std::string kAlphabet = std::string("ab\r\n") + static_cast<char>(EndOfFileMark);

struct Pair {
  std::uint8_t first;
  std::uint8_t second;
};
const Pair kLineEnds[] = {{'\r', '\n'}, {'\r', 0}, {'\n', 0}};

constexpr int kSequencesPerCapacity = 120;
constexpr int kOpsPerSequence = 80;
constexpr int kMaxFileLength = 40;
// Also the size of the ReadBytes buffer, so a larger pick would overrun it.
constexpr std::int16_t kMaxCount = 12;
// One seek in this many goes past the end, by up to three capacities.
constexpr std::uint32_t kPastEndOneIn = 10;
constexpr std::uint32_t kPastEndCapacities = 3;

class Sequence {
 public:
  // The order of the draws is part of what a seed means: an added or moved Pick changes the ones
  // after it, and a reported seed then stands for another sequence.
  Sequence(std::uint32_t seed, std::uint16_t capacity)
      : random_(seed), capacity_(capacity) {
    std::string file(Pick(kMaxFileLength), ' ');
    for (char& c : file) c = kAlphabet[Pick(kAlphabet.size() - 1)];
    file_ = file;
    const Pair& lineEnd = kLineEnds[Pick(std::size(kLineEnds) - 1)];
    SetLineEnd(lineEnd.first, lineEnd.second);
    log_ << "file " << ::testing::PrintToString(file_) << ", line end "
         << int(lineEnd.first) << "/" << int(lineEnd.second) << "\n";
  }

  void Run() {
    Reader reader(file_, capacity_);
    Model model(file_);
    // A failed ASSERT leaves only RunOne, so the loop tests for failure itself; going on would
    // mostly report differences that follow from the first.
    for (int step = 0; step < kOpsPerSequence && !::testing::Test::HasFailure();
         ++step) {
      RunOne(reader, model);
      EXPECT_EQ(reader.ReadPos(), model.Pos()) << log_.str();
    }
  }

 private:
  std::uint32_t Pick(std::size_t most) {
    return std::uniform_int_distribution<std::uint32_t>(
        0, static_cast<std::uint32_t>(most))(random_);
  }

  void RunOne(Reader& reader, Model& model) {
    FileBlock* block = reader.get();
    const Op op = static_cast<Op>(Pick(static_cast<std::size_t>(Op::Count) - 1));
    std::uint8_t byte = 0;
    std::uint8_t modelByte = 0;
    switch (op) {
      case Op::GetChar: {
        log_ << "GetChar\n";
        Status status = BufGetChar(block, &byte);
        ASSERT_EQ(status, model.GetChar(&modelByte)) << log_.str();
        if (status == 0) {
          EXPECT_EQ(byte, modelByte) << log_.str();
        }
        break;
      }
      case Op::GetThenUnget: {
        log_ << "GetChar, UngetChar\n";
        Status status = BufGetChar(block, &byte);
        ASSERT_EQ(status, model.GetChar(&modelByte)) << log_.str();
        if (status == 0) {
          BufUngetChar(block);
          model.Unget();
        }
        break;
      }
      case Op::GetPrevChar: {
        log_ << "GetPrevChar\n";
        Status status = BufGetPrevChar(block, &byte);
        ASSERT_EQ(status, model.GetPrevChar(&modelByte)) << log_.str();
        if (status == 0) {
          EXPECT_EQ(byte, modelByte) << log_.str();
        }
        break;
      }
      case Op::Rewind:
        log_ << "Rewind\n";
        ASSERT_EQ(BufRewind(block), 0) << log_.str();
        model.Rewind();
        break;
      case Op::SeekRead: {
        // Mostly inside the file, sometimes past its end by several
        // capacities.
        const std::uint32_t size = static_cast<std::uint32_t>(file_.size());
        std::uint32_t target = Pick(size + 2);
        // The farthest target is 40 + 3 * 9980 + 2 = 29982, which still fits the low half.
        if (Pick(kPastEndOneIn - 1) == 0) {
          target = size + Pick(kPastEndCapacities * capacity_ + 2);
        }
        log_ << "SeekRead " << target << "\n";
        ASSERT_EQ(BufSeekRead(block, SeekFromStart,
                              static_cast<std::uint16_t>(target & 0xFFFF),
                              static_cast<std::uint16_t>(target >> 16)),
                  0)
            << log_.str();
        model.SeekRead(target);
        break;
      }
      case Op::ReadLine: {
        const std::int16_t max = static_cast<std::int16_t>(Pick(kMaxCount));
        log_ << "ReadLine " << max << "\n";
        WordString line;
        std::string expected;
        ASSERT_EQ(BufReadLine(block, line.Bytes, max), model.ReadLine(&expected, max))
            << log_.str();
        // Compared on failure too: a read that reports the end of file must leave an empty line.
        EXPECT_EQ(std::string(line.View()), expected) << log_.str();
        break;
      }
      case Op::ReadBytes: {
        const std::int16_t max = static_cast<std::int16_t>(Pick(kMaxCount));
        log_ << "ReadBytes " << max << "\n";
        std::uint8_t buffer[kMaxCount];
        std::uint16_t count = 0;
        std::string expected;
        ASSERT_EQ(BufReadBytes(block, buffer, &count, max),
                  model.ReadBytes(&expected, max))
            << log_.str();
        EXPECT_EQ(std::string(buffer, buffer + count), expected) << log_.str();
        break;
      }
      case Op::SkipPast: {
        const std::uint8_t target =
            static_cast<std::uint8_t>(kAlphabet[Pick(kAlphabet.size() - 1)]);
        log_ << "SkipPast " << int(target) << "\n";
        ASSERT_EQ(BufSkipPast(block, target), model.SkipPast(target)) << log_.str();
        break;
      }
      case Op::SkipLines: {
        const std::int32_t lines = static_cast<std::int32_t>(Pick(6)) - 1;
        log_ << "SkipLines " << lines << "\n";
        std::int32_t linesLeft = 0;
        std::int32_t modelLeft = 0;
        ASSERT_EQ(BufSkipLines(block, lines, &linesLeft),
                  model.SkipLines(lines, &modelLeft))
            << log_.str();
        EXPECT_EQ(linesLeft, modelLeft) << log_.str();
        break;
      }
      case Op::LinesBack: {
        const std::uint32_t lines = Pick(4);
        log_ << "LinesBack " << lines << "\n";
        ASSERT_EQ(BufLinesBack(block, lines), model.LinesBack(lines)) << log_.str();
        break;
      }
      case Op::BackOverLineEnd:
        log_ << "BackOverLineEnd\n";
        ASSERT_EQ(BufBackOverLineEnd(block), model.BackOverLineEnd()) << log_.str();
        break;
      case Op::Count:
        break;
    }
  }

  std::mt19937 random_;
  std::uint16_t capacity_;
  std::string file_;
  std::ostringstream log_;
};

TEST(NavigationProperty, ReadPositionAndResultsMatchAnUnbufferedModel) {
  testing::LineEndGuard lineEnd;
  const std::uint16_t capacities[] = {1, 2, 3, 4, 5, 7, 8, 13, 16, 9980};
  for (std::uint16_t capacity : capacities) {
    for (int i = 0; i < kSequencesPerCapacity && !HasFailure(); ++i) {
      // With fewer than 1000 sequences per capacity the seeds stay distinct, and the trace prints
      // the two values that Sequence needs to repeat a failing run.
      const std::uint32_t seed = static_cast<std::uint32_t>(capacity * 1000 + i);
      SCOPED_TRACE(::testing::Message() << "capacity " << capacity << ", seed " << seed);
      Sequence(seed, capacity).Run();
    }
  }
}

}  // namespace
}  // namespace lexiform
