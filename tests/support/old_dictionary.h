// A small dictionary for tests to find in place of a new one: the index,
// with the entry of "aa" set to the seed's offset, the seed record of "a"
// and `records` after it. It passes as a dictionary where a file is
// judged before it is replaced.
#pragma once

#include <string>
#include <string_view>

namespace lexiform::testing {

inline std::string OldDictionary(std::string_view records = "\x00" "be") {
  std::string bytes(2704, '\0');
  bytes[0] = '\x90';  // 2704, little-endian
  bytes[1] = '\x0A';
  return bytes + "\xE1" + std::string(records);
}

}  // namespace lexiform::testing
