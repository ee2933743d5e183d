// What the C interface's handles are: a dictionary is the spelling layer's
// Speller over its words, decoded and checked at open; a list of
// suggestions is their UTF-8 texts.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "speller/speller.h"

struct lexiform_dictionary {
  lexiform::Speller Words;
  // A search for suggestions keeps its work in the Speller; checks only
  // read the words, which the search never changes.
  std::mutex Suggesting;
};

struct lexiform_suggestions {
  std::vector<std::string> Words;
};
