// lexiform: compiles a word list into a spelling checker's dictionary.

#include "buffile/interrupt_cleanup.h"
#include "cli/exit_status.h"
#include "cli/process_io.h"
#include "cli/program_start.h"
#include "driver/run_driver.h"

namespace {

// Out of memory anywhere is the compiler's run-time error for memory;
// anything else that fails unforeseen is a failed run.
constexpr lexiform::ProgramTraits kCompiler = {"lexiform", lexiform::ExitNoMemory,
                                               lexiform::ExitFatal};

int Compile(int argc, const char* const* argv, lexiform::ProcessIo& io) {
  // An interrupt removes the dictionary's new file; Ctrl-C ends the run
  // with the compiler's own status, the other signals by the signal.
  lexiform::InstallInterruptCleaner(lexiform::ExitInterrupted);
  return lexiform::RunDriver(argc, argv, io);
}

}  // namespace

int main(int argc, char** argv) {
  lexiform::PosixProcessIo io;
  return lexiform::RunProgram(argc, argv, io, kCompiler, Compile);
}
