#include "programs/lint/compile_mirror.h"

#include "dictionary/dictionary_format.h"
#include "dictionary/storable_word.h"
#include "dictionary/writer/shared_prefix.h"
#include "wordlist/lower_case.h"
#include "wordlist/word_acceptance.h"

namespace lexiform::lint {

CompileMirror::CompileMirror() { words_[prevSlot_].Assign(&SeedWordLetter, 1); }

PieceOutcome CompileMirror::Take(const WordString& piece, bool plainBytes) {
  PieceOutcome out;
  const int slot = 1 - prevSlot_;
  WordString& word = words_[slot];
  const WordString& prev = words_[prevSlot_];
  // The whole string in one fixed-size copy: faster than a copy of the
  // piece's own length, and the bytes past it are never looked at.
  word = piece;
  LowerCaseAscii(word);
  pieceSlot_ = slot;
  beforeSlot_ = prevSlot_;
  out.Fate = JudgeLine(word, prev);
  if (out.Fate != LineFate::Word) return out;

  out.WordNumber = counted_ + 1;
  out.Shared = SharedPrefix(word, word.Length(), prev, prev.Length());
  // A one-letter word is stored whole in its record byte; only a longer
  // word has a rest after the shared prefix.
  out.Plain = plainBytes && word.Length() > 1;
  if (!out.Plain) {
    out.NotReadBack = FirstByteNotReadBack(word.Text(), word.Length());
    int invalidAt = UnstorableByteAt(word.Text(), word.Length(), prev.Text(), prev.Length());
    if (invalidAt != StorableRecord) out.InvalidAt = static_cast<std::uint8_t>(invalidAt);
  }
  if (word.Length() > 1) {
    out.Counted = true;
    ++counted_;
  }
  ++written_;
  prevSlot_ = slot;
  return out;
}

}  // namespace lexiform::lint
