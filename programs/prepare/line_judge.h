// Judging one line of a list: its text converted to code page 437 (decoded
// from its encoding by wordlist/source_text.h, or taken as it is for code
// page 437), capitals the code page lacks lowered, trimmed of white space
// at both ends, lowered (A to Z), and told apart by what becomes of it: a
// word, an empty line, a line with a character code page 437 lacks, one
// longer than a word may be, or text that is not valid in its encoding.
//
// The line may come in parts, so that a line of any length is judged
// without being held: only the first PaddedWordSize bytes of the word and
// the first ShownLimit bytes of the text, for the report, are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "buffile/word_string.h"
#include "programs/prepare/word_entry.h"
#include "wordlist/source_text.h"

namespace lexiform::prepare {

using TextForm = SourceText;

enum class LineVerdict { Word, Empty, NotInCodePage, TooLong, NotUtf8 };

class LineJudge {
 public:
  // Bytes of the text kept for the report; a longer text is shown cut,
  // at a character's start, and followed by "...".
  static constexpr std::size_t ShownLimit = 1024;

  // A new line in `form`.
  void Start(TextForm form);
  // Takes the next part [p, end) of the line, with no line end in it. With
  // `more`, a UTF-8 sequence cut short at `end` is left for the next part:
  // the first byte not taken is returned. Once the text is not valid in
  // its encoding, nothing more is taken.
  const std::uint8_t* Take(const std::uint8_t* p, const std::uint8_t* end, bool more);
  // The verdict once the whole line is taken.
  LineVerdict Verdict();
  // Whether the text taken so far is not valid in its encoding.
  bool NotUtf8() const { return bad_; }

  // For Word: the word, lowered, of 1 to 30 bytes.
  const WordString& Word() const { return word_; }
  // For TooLong: the bytes of the word in code page 437.
  std::size_t Length() const { return length_; }
  // For NotInCodePage: the first character the code page lacks.
  char32_t Lacking() const { return lacking_; }
  // For Word: the first capital taken as its small letter, or 0.
  char32_t Lowered() const { return lowered_; }
  // For NotUtf8: the bad byte and its column, counted in bytes from 1,
  // and the encoding the line looks like, told from its first ShownLimit
  // bytes from the first that is not white space, up to the bad byte, and
  // as many from that byte on as the part that held it had.
  std::uint8_t BadByte() const { return badByte_; }
  std::size_t BadColumn() const { return badColumn_; }
  std::optional<SourceText> Likely() const;
  TextForm Form() const { return form_; }
  // The text from its first byte that is not white space to the line end,
  // as the report shows it (in UTF-8).
  std::string Shown() const;

 private:
  void Keep(const std::uint8_t* p, std::size_t count);

  TextForm form_ = TextForm::Utf8;
  bool decodes_ = true;
  bool inText_ = false;
  bool bad_ = false;
  bool lacks_ = false;
  bool shownCut_ = false;
  std::size_t taken_ = 0;   // bytes of the line taken so far
  std::size_t count_ = 0;   // bytes of the text in code page 437
  std::size_t length_ = 0;  // the same, trailing white space left off
  char32_t lacking_ = 0;
  char32_t lowered_ = 0;
  std::uint8_t badByte_ = 0;
  std::size_t badColumn_ = 0;
  std::uint8_t text_[PaddedWordSize] = {};
  WordString word_;
  std::string shown_;
  std::string badTail_;  // from the bad byte on, at most ShownLimit bytes
};

// Whether `c` is white space a line is trimmed of.
inline bool IsBlank(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

}  // namespace lexiform::prepare
