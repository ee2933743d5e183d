// A dictionary file decoded once into a WordSet and checked on the way:
// every record is read (dictionary/reader/record_stream.h) and the index
// is held against what the records put there (index_check.h). A file that
// is damaged, cut short or no dictionary at all is refused with the
// reason; a set is only ever filled from a whole, sound file.
#pragma once

#include <cstdint>
#include <string>

#include "dictionary/reader/record_stream.h"
#include "speller/word_set.h"

namespace lexiform {

// `name` is in the facility's form (buffile/file_name.h). On anything but
// success `words` is left empty.
ReadOutcome LoadDictionaryWords(const std::uint8_t* name, WordSet& words);

}  // namespace lexiform
