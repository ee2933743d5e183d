// From the set of words to the list the compiler needs: the one-letter
// words a to z added where missing, every word put in the one order of
// words (wordlist/word_order.h), and, in that order, every word dropped
// whose record could not be written after the word kept before it.
#pragma once

#include <string>

#include "programs/prepare/drop_log.h"
#include "programs/prepare/word_set.h"

namespace lexiform::prepare {

// Adds the one-letter words a to z that the set lacks, in the spare room
// after its words, and returns them in order.
std::string AddOneLetterWords(WordSet& words);

// Sorts the entries into the order of words.
void OrderWords(WordSet& words);

// Marks the words that cannot be stored dropped (End 0) and logs them.
void DropUnstorableWords(WordSet& words, DropLog& log);

}  // namespace lexiform::prepare
