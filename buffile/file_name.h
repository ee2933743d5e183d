// File names in the form the buffered file facility takes them: a length
// byte, the whole name, and the NUL that ends it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace lexiform {

// The name is never shortened: a shortened name could open, create or
// truncate some other file. The length byte holds only the low 8 bits of
// the length; the facility reads up to the NUL.
std::vector<std::uint8_t> FileNameString(std::string_view name);

}  // namespace lexiform
