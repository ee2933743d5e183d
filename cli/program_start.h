// The start and the end of every program's main, in one place.
//
// Before anything else the start-up makes sure that descriptors 0 to 2 are
// open, putting /dev/null on any that is closed, so that no file a program
// opens can become its standard input or output by chance; it ignores
// SIGPIPE, so that a closed pipe is a write error the program sees, and
// SIGXFSZ, so that a write past the file-size limit fails with EFBIG and a
// message instead of killing the process. Then the run: no exception
// leaves it. Out of memory (std::bad_alloc) is "program: memory
// exhausted", any other exception "program: REASON", with the program's
// statuses for them. A run that ends because standard output's reader went
// away (ExitClosedPipe) ends the process by SIGPIPE, as other tools end.
//
// A program's main is then:
//
//   int Run(int argc, const char* const* argv, ProcessIo& io) { ... }
//   int main(int argc, char** argv) {
//     PosixProcessIo io;
//     return RunProgram(argc, argv, io, CompanionProgram("lexiform-x"), Run);
//   }
#pragma once

#include "cli/exit_status.h"
#include "cli/process_io.h"

namespace lexiform {

struct ProgramTraits {
  const char* Name;
  // The status for std::bad_alloc and for any other exception.
  int NoMemoryExit;
  int FailureExit;
};

constexpr ProgramTraits CompanionProgram(const char* name) {
  return {name, ExitTrouble, ExitTrouble};
}

using ProgramRun = int (*)(int argc, const char* const* argv, ProcessIo& io);

// The start-up alone: 0, or the errno value of a descriptor that could
// not be opened on /dev/null.
Status StartProcess(ProcessIo& io);

// StartProcess, then `run` under the rules above; returns the exit status.
int RunProgram(int argc, const char* const* argv, ProcessIo& io, const ProgramTraits& traits,
               ProgramRun run);

}  // namespace lexiform
