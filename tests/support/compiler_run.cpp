/*
 * Builds a C-style argument vector, program name first and a null pointer last, and hands it to
 * the driver with `io`.
 */
#include "tests/support/compiler_run.h"

#include "driver/run_driver.h"

namespace lexiform::testing {

int RunCompiler(FakeProcessIo& io, const std::vector<std::string>& arguments) {
  std::vector<const char*> argv = {"lexiform"};
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  return RunDriver(static_cast<int>(arguments.size() + 1), argv.data(), io);
}

}  // namespace lexiform::testing
