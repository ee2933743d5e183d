// A plain preparation of a word list, the twin the fast one is held
// against: the whole list at once, its lines split and each judged, one
// map of the words seen, one sort by the order of words, the one-letter
// words added, the records checked in order. And the fast one, on a list
// in memory given out in parts, so that both give their results alike.
#pragma once

#include <cstddef>
#include <string>

#include "programs/prepare/drop_log.h"
#include "programs/prepare/prepared_words.h"

namespace lexiform::prepare::testing {

struct Prepared {
  std::string Text;     // the prepared list
  std::string Counts;   // lines, empty lines, letters added
  std::string Log;      // every word left out and the counts
  std::string Failure;  // the line and reason the intake stopped at
};

WordBytes BytesOf(const std::string& word);
// The log as text: each word kept, its line, reason, shown text and why.
std::string Dropped(const DropLog& log);

// The lines of `list` (ended by LF) sorted by their bytes, as LC_ALL=C
// sort gives them: mostly in the order of words, but for capitals,
// accents and signs. The last line, if it has no LF, stays last.
std::string SortedLines(const std::string& list);

Prepared PreparePlainly(std::string list, TextForm form, bool keepAll);
Prepared PrepareInBlocks(const std::string& list, TextForm form, bool keepAll,
                         const IntakeSettings& settings, std::size_t part);

}  // namespace lexiform::prepare::testing
