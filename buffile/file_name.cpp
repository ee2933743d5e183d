/*
 * Builds a length-prefixed, NUL-ended copy of a name in one allocation.
 */
#include "buffile/file_name.h"

namespace lexiform {

std::vector<std::uint8_t> FileNameString(std::string_view name) {
  std::vector<std::uint8_t> out;
  out.reserve(name.size() + 2);
  // A 300-byte name stores 44 here.
  out.push_back(static_cast<std::uint8_t>(name.size() & 0xFF));
  out.insert(out.end(), name.begin(), name.end());
  out.push_back(0);
  return out;
}

}  // namespace lexiform
