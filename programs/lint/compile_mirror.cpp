#include "programs/lint/compile_mirror.h"

#include "dictionary/dictionary_format.h"
#include "dictionary/storable_word.h"
#include "wordlist/lower_case.h"
#include "wordlist/word_acceptance.h"

namespace lexiform::lint {

CompileMirror::CompileMirror() { prevWord_.Assign(&SeedWordLetter, 1); }

PieceOutcome CompileMirror::Take(const WordString& piece) {
  PieceOutcome out;
  out.Word.Assign(piece);
  LowerCaseAscii(out.Word);
  const WordString& word = out.Word;
  out.Fate = JudgeLine(word, prevWord_);
  if (out.Fate != LineFate::Word) return out;

  out.WordNumber = counted_ + 1;
  out.NotReadBack = FirstByteNotReadBack(word.Text(), word.Length());
  // A one-letter word is stored whole in its record byte; only a longer
  // word has a rest after the shared prefix.
  if (word.Length() > 1) {
    std::uint8_t prefix = 0;
    while (prefix < prevWord_.Length() && prefix < word.Length() &&
           word[prefix] == prevWord_[prefix]) {
      ++prefix;
    }
    out.PrefixLength = prefix;
    int invalidAt =
        UnstorableByteAt(word.Text(), word.Length(), prevWord_.Text(), prevWord_.Length());
    if (invalidAt != StorableRecord) out.InvalidAt = static_cast<std::uint8_t>(invalidAt);
    out.Counted = true;
    ++counted_;
  }
  ++written_;
  prevWord_.Assign(word);
  return out;
}

}  // namespace lexiform::lint
