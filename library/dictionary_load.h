// Reading a whole dictionary into the spelling layer's Speller, which
// decodes every record and holds the index against the records
// (dictionary/reader/index_check.h), so that a damaged file is refused at
// open rather than answering wrong later.
#pragma once

#include <cstddef>
#include <string>

#include "speller/speller.h"

namespace lexiform::library {

// 0, or LEXIFORM_EOPEN (the file cannot be opened or read),
// LEXIFORM_EDAMAGED or LEXIFORM_ENOMEM, with `reason` set. `path` is read
// through the file seam.
int LoadDictionary(const std::string& path, Speller& speller, std::string& reason);

// The same for `size` bytes in memory. They are copied to an anonymous
// memory file of the system (memfd) and read from there as a file is, so
// that the one reader reads both.
int LoadDictionaryBytes(const void* bytes, std::size_t size, Speller& speller,
                        std::string& reason);

}  // namespace lexiform::library
