// Reading a whole dictionary file into memory through the buffered file
// facility. A dictionary is small (a few hundred kilobytes for the largest
// lists), so the reader works on all of its bytes at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "buffile/status.h"

namespace lexiform {

enum class LoadStep { Done, Open, Read };

struct LoadResult {
  LoadStep FailedAt = LoadStep::Done;
  Status Code = 0;  // the facility's status of the failing step
};

// Replaces `bytes` with the whole content of the file `name`.
LoadResult LoadWholeFile(const std::string& name, std::vector<std::uint8_t>& bytes);

}  // namespace lexiform
