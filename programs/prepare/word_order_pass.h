// From the words of a list, each once, to the list the compiler needs:
// the one-letter words a to z that are missing, every word in the one
// order of words (wordlist/word_order.h), and, in that order, every word
// dropped whose record could not be written after the word kept before it.
#pragma once

#include <string>

#include "programs/prepare/drop_log.h"
#include "programs/prepare/word_entry.h"

#include <vector>

namespace lexiform::prepare {

// The one-letter words a to z missing from `words` (each word once).
std::string MissingOneLetterWords(const std::uint8_t* buffer, const std::vector<WordEntry>& words);

// Sorts the entries into the order of words.
void OrderWords(const std::uint8_t* buffer, std::vector<WordEntry>& words);

// Marks the words, in order, that cannot be stored after the word kept
// before them dropped (End 0) and logs them. `previous` is the word kept
// last before `words` ("a", the compiler's first record, before the first
// word of a list), and becomes the last kept of `words`.
void DropUnstorableWords(const std::uint8_t* buffer, std::vector<WordEntry>& words,
                         WordBytes& previous, DropLog& log);

}  // namespace lexiform::prepare
