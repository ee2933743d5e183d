#include "programs/lint/letter_rows.h"

#include "dictionary/accent_fold.h"
#include "dictionary/dictionary_format.h"

namespace lexiform::lint {

std::string LetterRows::Take(const WordString& word) {
  std::string missing;
  if (word.Length() == 0 || nextLetter_ > LastIndexLetter) return missing;
  std::uint8_t first = AccentFold(word[0]);
  // Words before the current row, and words of no row at all (digits,
  // signs, bytes above z), say nothing about the rows to come.
  if (first < nextLetter_ || first > LastIndexLetter) return missing;
  // A one-letter word is the row's own opener; any longer word shows that
  // its row's opener has not come.
  std::uint8_t lastMissing = word.Length() == 1 ? first - 1 : first;
  for (std::uint8_t letter = nextLetter_; letter <= lastMissing; ++letter) {
    missing += static_cast<char>(letter);
  }
  nextLetter_ = static_cast<std::uint8_t>(first + 1);
  return missing;
}

}  // namespace lexiform::lint
