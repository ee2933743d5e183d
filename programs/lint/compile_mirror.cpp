#include "programs/lint/compile_mirror.h"

#include "dictionary/dictionary_format.h"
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
  // A one-letter word is stored whole in its record byte; only a longer
  // word has a rest after the shared prefix, and a plural's rest is "s".
  if (word.Length() > 1) {
    std::uint8_t prefix = 0;
    while (prefix < prevWord_.Length() && prefix < word.Length() &&
           word[prefix] == prevWord_[prefix]) {
      ++prefix;
    }
    out.PrefixLength = prefix;
    for (std::uint8_t i = prefix; i < word.Length(); ++i) {
      if (word[i] > AccentLast) {
        out.InvalidAt = i;
        break;
      }
    }
    out.Counted = true;
    ++counted_;
  }
  ++written_;
  prevWord_.Assign(word);
  return out;
}

}  // namespace lexiform::lint
