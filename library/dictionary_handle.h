// What a lexiform_dictionary handle is: the words of one dictionary,
// decoded and checked at open, read-only from then on.
#pragma once

#include "library/word_table.h"

struct lexiform_dictionary {
  lexiform::library::WordTable Words;
};
