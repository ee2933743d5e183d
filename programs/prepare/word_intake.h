// Taking the words out of a list as users keep it: lines ended by LF,
// CR LF or CR, mixed; a UTF-8 byte-order mark; a last line without an
// end; one 0x1A at the very end. Each line is converted to code page 437,
// trimmed of white space at both ends and lowered (A to Z), and judged by
// the compiler's limits. Its encoding is decoded, and capitals code page
// 437 lacks are lowered, by wordlist/source_text.h.
//
// A line holding a character code page 437 lacks, or longer than a word
// may be, is dropped and logged. Text that is not valid in its encoding
// (UTF-8, code page 1252) stops the intake: guessing what it meant could
// put wrong words in the list.
//
// A list is taken in pieces that begin and end with whole lines, each on
// its own and independently of the others, so that pieces can be taken at
// the same time. The words of a piece are written in its own bytes, from
// its start: a word is never longer than the line it came from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "programs/prepare/drop_log.h"
#include "programs/prepare/word_entry.h"
#include "wordlist/source_text.h"

namespace lexiform::prepare {

using TextForm = SourceText;

// The room after the list's bytes that the intake needs in the buffer: an
// end mark after the last line, and the one-letter words added later.
inline constexpr std::size_t IntakeSpare = 64;

struct IntakeFailure {
  std::uint32_t Line;
  std::string Reason;
  // The encoding the line looks like, when it is not valid UTF-8.
  std::optional<SourceText> Likely = std::nullopt;
};

// The list as a whole: `buffer`'s first `size` bytes, IntakeSpare more
// after them. Drops the end-of-file mark, skips a byte-order mark, and
// puts the end mark after the last line; returns where the lines begin
// and end.
struct ListSpan {
  std::size_t Begin;
  std::size_t End;
};
ListSpan PrepareListBytes(std::vector<std::uint8_t>& buffer, std::size_t size, TextForm form);

// Ends of pieces for `count` takers: each after a line end (LF), none
// after the list's end; fewer pieces where lines are long.
std::vector<std::size_t> SplitIntoPieces(const std::vector<std::uint8_t>& buffer, ListSpan span,
                                         std::size_t count);

// What one piece gave: its words in line order, the lines counted from 1
// at the piece's start.
struct PieceWords {
  std::vector<PieceWord> Words;
  std::uint32_t Lines = 0;
  std::uint32_t EmptyLines = 0;
  std::optional<IntakeFailure> Failure;
};

// Takes the piece [begin, end) of `buffer`; what is dropped goes to `log`
// with the piece's line numbers. Short lines of plain text, nearly all of
// them, are found and taken sixteen bytes at a time.
void TakePiece(std::vector<std::uint8_t>& buffer, std::size_t begin, std::size_t end,
               TextForm form, PieceWords& out, DropLog& log);
// The same, one byte after another: the twin TakePiece is held against.
void TakePieceByteByByte(std::vector<std::uint8_t>& buffer, std::size_t begin, std::size_t end,
                         TextForm form, PieceWords& out, DropLog& log);

}  // namespace lexiform::prepare
