// Taking the words out of the lines of a list as users keep it: lines
// ended by LF, CR LF or CR, mixed; each judged by LineJudge (converted to
// code page 437, trimmed, lowered, held to the compiler's limits).
//
// A line holding a character code page 437 lacks, or longer than a word
// may be, is dropped and logged. Text that is not valid in its encoding
// (UTF-8, code page 1252) stops the intake: guessing what it meant could
// put wrong words in the list.
//
// Lines are taken in pieces that begin and end with whole lines, each on
// its own and independently of the others, so that pieces can be taken at
// the same time. The words of a piece are written in its own bytes, from
// its start: a word is never longer than the line it came from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "programs/prepare/drop_log.h"
#include "programs/prepare/line_judge.h"
#include "programs/prepare/word_entry.h"

namespace lexiform::prepare {

// The room after a list's last bytes that the intake needs in its buffer:
// the end mark put after the last line.
inline constexpr std::size_t IntakeSpare = 64;

struct IntakeFailure {
  std::uint32_t Line;
  std::string Reason;
  // The encoding the line looks like, when it is not valid UTF-8.
  std::optional<SourceText> Likely = std::nullopt;
};

// What one piece gave: its words in line order, the lines counted from 1
// at the piece's start; which one-letter words a to z it holds.
struct PieceWords {
  std::vector<WordEntry> Words;
  std::uint32_t Lines = 0;
  std::uint32_t EmptyLines = 0;
  std::uint32_t Letters = 0;  // bit i: the word of the letter 'a' + i
  std::optional<IntakeFailure> Failure;
};

// Ends of pieces of [begin, end) for `count` takers: each after a line
// end (LF), none after `end`; fewer pieces where lines are long.
std::vector<std::size_t> SplitIntoPieces(const std::uint8_t* buffer, std::size_t begin,
                                         std::size_t end, std::size_t count);

// Takes the piece [begin, end) of `buffer`, whose last line ends at `end`
// with a line end, or where the caller put one; what is dropped goes to
// `log` with the piece's line numbers. Short lines of plain text, nearly
// all of them, are found and taken sixteen bytes at a time.
void TakePiece(std::uint8_t* buffer, std::size_t begin, std::size_t end, TextForm form,
               PieceWords& out, DropLog& log);
// The same, one byte after another: the twin TakePiece is held against.
void TakePieceByteByByte(std::uint8_t* buffer, std::size_t begin, std::size_t end,
                         TextForm form, PieceWords& out, DropLog& log);

// What becomes of a judged line other than a word: an empty line is
// counted, a dropped one logged at `line`; false when the text is not
// valid in its encoding, with the failure in `out`.
bool SettleLineNotKept(const LineJudge& judge, LineVerdict verdict, std::uint32_t line,
                       PieceWords& out, DropLog& log);

// Counts the capital a judged word had lowered, if any.
void CountLoweredCapital(const LineJudge& judge, DropLog& log);

// The bit of Letters for `word`, 0 when it is no one-letter word a to z.
std::uint32_t LetterBit(WordBytes word);

}  // namespace lexiform::prepare
