// Word lists made for the compiler's tests: code page 437, CR LF.
#pragma once

#include <string>

namespace lexiform::testing {

// `n` different words of row b, in order ("baaaing", "baabing", ...), each
// of them counted.
inline std::string ManyWords(int n) {
  std::string list;
  for (int i = 0; i < n; ++i) {
    list += std::string{'b', static_cast<char>('a' + i / 676 % 26),
                        static_cast<char>('a' + i / 26 % 26),
                        static_cast<char>('a' + i % 26)} + "ing\r\n";
  }
  return list;
}

}  // namespace lexiform::testing
