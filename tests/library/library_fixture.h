// What the tests of the C interface share: a temporary folder, word lists
// written there and compiled by the library.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "lexiform.h"
#include "tests/e2e/run_binary.h"

namespace lexiform::testing {

// Lines joined by CR LF, as the compiler's lists are.
inline std::string ListOf(std::initializer_list<const char*> words) {
  std::string list;
  for (const char* word : words) list.append(word).append("\r\n");
  return list;
}

inline std::string SampleList() {
  return ReadFile(std::string(LEXIFORM_SOURCE_DIR) + "/samples/words.txt").value();
}

class LibraryTest : public ::testing::Test {
 protected:
  // Writes `list` and compiles it; the dictionary's path.
  std::string Compiled(const std::string& list, const std::string& name = "words") {
    const std::string listPath = dir_.Path(name + ".txt");
    const std::string dictionary = dir_.Path(name + ".dic");
    WriteFile(listPath, list);
    char reason[256] = "";
    const int code =
        lexiform_compile(listPath.c_str(), dictionary.c_str(), nullptr, nullptr, nullptr,
                         reason, sizeof reason);
    EXPECT_EQ(code, 0) << reason;
    return dictionary;
  }

  TempDir dir_;
};

}  // namespace lexiform::testing
