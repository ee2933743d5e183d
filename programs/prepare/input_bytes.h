// Reading the list to prepare whole into memory, through the file seam:
// the words are then taken from it and kept in it, so the list costs one
// allocation, however many words it has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "buffile/os_services.h"
#include "buffile/status.h"

namespace lexiform::prepare {

// The name that stands for standard input (or standard output).
inline constexpr std::string_view StandardStreamName = "-";

// Reads all of `path` ("-": standard input) into `bytes`, followed by
// `spare` bytes of room, and tells which file it is. 0, or the errno value
// of the failed open, read or close; EFBIG for a list of 4 GiB or more,
// whose positions do not fit the words' 32-bit offsets.
Status ReadInput(std::string_view path, std::size_t spare, std::vector<std::uint8_t>& bytes,
                 std::size_t& listBytes, FileIdentity& identity);

}  // namespace lexiform::prepare
