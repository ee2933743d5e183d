// The lexiform-lint program's whole run, without the process around it:
// the command line, the check of the list, and the report and exit status.
#pragma once

#include <string>

namespace lexiform::lint {

inline constexpr int LintExitClean = 0;
inline constexpr int LintExitProblems = 1;
// The list cannot be read, or the command line is wrong.
inline constexpr int LintExitUnreadable = 2;

struct LintRun {
  int ExitStatus = LintExitClean;
  std::string Out;  // the report, for standard output
  std::string Err;  // messages, for standard error
};

// `argv[0]` is the program's name.
LintRun RunLint(int argc, const char* const* argv);

}  // namespace lexiform::lint
