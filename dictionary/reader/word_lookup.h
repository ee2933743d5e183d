// Looking words up in a dictionary that the reader has read: through the
// index, as the editor's spelling checker does, or by reading every record.
//
// Through the index, the folded first byte of the word picks the row, the
// folded second byte the column (column a for a one-letter word and for a
// second byte outside a to z); the search starts at that entry's record
// and goes on while the words stay in the row: before the record that
// opened the next row, and with a folded first byte equal to the row's
// letter. A word whose first byte folds to no letter has no row, and is
// looked for in every record. That is right for a dictionary compiled
// from a list in alphabetical order (after lower-casing and folding)
// holding the one-letter words a to z; for any other list only the
// whole-file search is. Both compare canonical forms (canonical_word.h).
#pragma once

#include <string_view>

#include "dictionary/reader/dictionary_reader.h"

namespace lexiform {

// `word` is lower-cased (A to Z).
bool FindThroughIndex(const Dictionary& dictionary, std::string_view word);
bool FindByScan(const Dictionary& dictionary, std::string_view word);

}  // namespace lexiform
