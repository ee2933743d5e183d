// The lexiform-lint program's whole run, without the process around it:
// the command line, the check of the list, the report on standard output
// and messages on standard error, and the exit status.
#pragma once

#include "cli/process_io.h"
#include "cli/messages.h"

namespace lexiform::lint {

// Only notes, or nothing at all.
inline constexpr int LintExitClean = ExitDone;
// At least one problem.
inline constexpr int LintExitProblems = ExitAnswerNo;
// The list cannot be read, the report cannot be written, or the command
// line is wrong.
inline constexpr int LintExitTrouble = ExitTrouble;

// `argv[0]` is the program's name; the report is read through the
// operating system seam and written to `io`.
int RunLint(int argc, const char* const* argv, ProcessIo& io);

}  // namespace lexiform::lint
