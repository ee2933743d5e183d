// What the compiler does with each piece of a line that its line reader
// hands over: lower-case it, take it as a word or skip it, count it, and
// whether its record could be stored. Kept in step with the driver's loop
// and the record encoder, but it writes nothing and never stops: the check
// goes on past a word that would end the compiler's run, to report the
// whole list at once.
#pragma once

#include <cstdint>
#include <optional>

#include "buffile/word_string.h"
#include "dictionary/storable_word.h"
#include "wordlist/word_acceptance.h"

namespace lexiform::lint {

struct PieceOutcome {
  LineFate Fate = LineFate::Empty;
  // The piece after lower-casing, as the compiler compares and writes it.
  WordString Word;
  // Written words only: bytes shared with the previous word, and the
  // position within the word of the first byte of the rest that a record
  // cannot hold.
  std::uint8_t PrefixLength = 0;
  std::optional<std::uint8_t> InvalidAt;
  // Written words only: the first byte that the dictionary would give back
  // as something else.
  ReadBack NotReadBack;
  // Written words only: two or more letters, so the compiler counts it.
  bool Counted = false;
  // The number "Invalid character in word " would show for this word.
  std::int32_t WordNumber = 0;
};

class CompileMirror {
 public:
  CompileMirror();

  PieceOutcome Take(const WordString& piece);

  // The last word written; "a" before the first word of the list.
  const WordString& PrevWord() const { return prevWord_; }
  // Words of the list written so far (not the first "a").
  std::int64_t Written() const { return written_; }
  // Words of two or more letters written so far: the compiler's count.
  std::int32_t Counted() const { return counted_; }

 private:
  WordString prevWord_;
  std::int64_t written_ = 0;
  std::int32_t counted_ = 0;
};

}  // namespace lexiform::lint
