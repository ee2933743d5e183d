// Compiling a word list into a dictionary from inside a caller's process:
// the compiler's own steps (the zero header and the seed record, the
// compile loop of compiler/compile_loop.h, the finished index written over
// the header) and its replacement of the dictionary (driver/
// dictionary_target.h), with the running count told to a callback instead
// of a console. No console, no signal, no exit: every end is a code.
#pragma once

#include <cstdint>
#include <string>

#include "lexiform.h"

namespace lexiform::library {

struct CompileRequest {
  std::string List;
  std::string Dictionary;
  lexiform_progress Progress = nullptr;
  void* Context = nullptr;
};

struct CompileResult {
  int Code = 0;
  std::string Reason;
  std::int32_t Words = 0;
};

CompileResult CompileList(const CompileRequest& request);

}  // namespace lexiform::library
