// Taking the words out of a list as users keep it: lines ended by LF,
// CR LF or CR, mixed; a UTF-8 byte-order mark; a last line without an
// end; one 0x1A at the very end. Each line is converted to code page 437,
// trimmed of white space at both ends and lowered (A to Z), and judged by
// the compiler's limits; each different word is kept once.
//
// A line holding a character code page 437 lacks, or longer than a word
// may be, is dropped and logged, as is a word seen on an earlier line.
// Text that is not valid UTF-8 when UTF-8 is expected stops the intake:
// guessing what it meant could put wrong words in the list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "programs/prepare/drop_log.h"
#include "programs/prepare/word_set.h"

namespace lexiform::prepare {

enum class TextForm { Utf8, Cp437 };

// The room after the list's bytes that TakeWords needs in the buffer: an
// end mark after the last line, and the one-letter words added later.
inline constexpr std::size_t IntakeSpare = 64;

struct IntakeCounts {
  std::uint32_t Lines = 0;
  std::uint32_t EmptyLines = 0;
};

// Logs each word seen before as a duplicate.
class DuplicateLog : public DuplicateSink {
 public:
  explicit DuplicateLog(DropLog& log) : log_(log) {}
  void Duplicate(const std::uint8_t* word, std::uint8_t length, std::uint32_t line,
                 std::uint32_t firstLine) override;

 private:
  DropLog& log_;
};

struct IntakeFailure {
  std::uint32_t Line;
  std::string Reason;
};

// The list is `buffer`'s first `size` bytes, followed by IntakeSpare more.
// Its words go into `words`, whose writing starts at position 0; what is
// dropped goes into `log` (and duplicates to the sink of `words`).
std::optional<IntakeFailure> TakeWords(std::vector<std::uint8_t>& buffer, std::size_t size,
                                       TextForm form, WordSet& words, DropLog& log,
                                       IntakeCounts& counts);

}  // namespace lexiform::prepare
