// Test helper for the companion programs: compiling word lists with the
// real lexiform binary (the programs' own paths are compiled into their
// tests).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/e2e/run_binary.h"

namespace lexiform::testing {

// Lines joined with CR LF, as the compiler's input.
inline std::string ListText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Compiles `list` into `dictionary` with the real compiler.
inline void CompileList(const std::string& listPath, const std::string& dictionary) {
  BinaryRun run = RunBinary(LexiformBinary(), {listPath, dictionary});
  if (run.ExitStatus != 0) throw std::runtime_error("lexiform failed: " + run.Out);
}

}  // namespace lexiform::testing
