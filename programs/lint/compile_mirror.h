// What the compiler does with each piece of a line that its line reader
// hands over: lower-case it, take it as a word or skip it, count it, and
// whether its record could be stored. Kept in step with the driver's loop
// and the record encoder, but it writes nothing and never stops: the check
// goes on past a word that would end the compiler's run, to report the
// whole list at once.
//
// Like the compiler, it keeps two words, the last one written and the
// piece being judged, and lets them change places when the piece is
// written, so that no word is copied twice.
#pragma once

#include <cstdint>
#include <optional>

#include "buffile/word_string.h"
#include "dictionary/storable_word.h"
#include "wordlist/word_acceptance.h"

namespace lexiform::lint {

struct PieceOutcome {
  LineFate Fate = LineFate::Empty;
  // Written words only: bytes shared with the previous word (as the
  // record's prefix byte counts them), and the position within the word of
  // the first byte of the rest that a record cannot hold.
  std::uint8_t Shared = 0;
  std::optional<std::uint8_t> InvalidAt;
  // Written words only: two or more bytes, every one of them a plain word
  // byte (dictionary/storable_word.h), so kept without a further look.
  bool Plain = false;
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

  // `plainBytes`: the caller has found that every byte of the piece is a
  // plain word byte (dictionary/storable_word.h), and lowering keeps them
  // so; then a word of two or more bytes is kept without a look at the
  // rules. False when the caller has not looked.
  PieceOutcome Take(const WordString& piece, bool plainBytes = false);

  // The piece Take judged last, after lower-casing, as the compiler
  // compares and writes it; valid until the next Take.
  const WordString& Piece() const { return words_[pieceSlot_]; }
  // The word written before that piece ("a" before the first word of the
  // list); valid until the next Take.
  const WordString& Before() const { return words_[beforeSlot_]; }
  // The last word written; "a" before the first word of the list.
  const WordString& PrevWord() const { return words_[prevSlot_]; }
  // Words of the list written so far (not the first "a").
  std::int64_t Written() const { return written_; }
  // Words of two or more letters written so far: the compiler's count.
  std::int32_t Counted() const { return counted_; }

 private:
  WordString words_[2];
  int prevSlot_ = 0;
  int pieceSlot_ = 1;
  int beforeSlot_ = 0;
  std::int64_t written_ = 0;
  std::int32_t counted_ = 0;
};

}  // namespace lexiform::lint
