// Reading a whole dictionary into a WordTable, with the reader's checks
// (dictionary/reader/index_check.h): every record decoded and the index
// held against the records, so that a damaged file is refused at open
// rather than answering wrong later.
#pragma once

#include <cstddef>
#include <string>

#include "library/word_table.h"

namespace lexiform::library {

// 0, or LEXIFORM_EOPEN, LEXIFORM_EREAD, LEXIFORM_EDAMAGED or
// LEXIFORM_ENOMEM with `reason` set. `path` is read through the file seam.
int LoadDictionary(const std::string& path, WordTable& table, std::string& reason);

// The same for `size` bytes in memory. They are copied to an anonymous
// memory file of the system (memfd) and read from there as a file is, so
// that the one reader reads both.
int LoadDictionaryBytes(const void* bytes, std::size_t size, WordTable& table,
                        std::string& reason);

}  // namespace lexiform::library
