// Runs the compiler in-process on a FakeProcessIo, with the files in the
// installed FakeOs.
#pragma once

#include <string>
#include <vector>

#include "tests/support/fake_process_io.h"

namespace lexiform::testing {

// Runs the compiler with `arguments` (after the program's name) and
// returns its exit status.
int RunCompiler(FakeProcessIo& io, const std::vector<std::string>& arguments);

}  // namespace lexiform::testing
