// lexiform-prepare: turns a word list as users keep it into the list the
// lexiform compiler needs.
#include <csignal>

#include "buffile/interrupt_cleanup.h"
#include "programs/prepare/run_prepare.h"
#include "programs/support/program_io.h"

int main(int argc, char** argv) {
  // A closed pipe on standard output is then a write error, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  // An interrupt removes the list's new file and ends the run by its signal.
  lexiform::InstallInterruptCleaner();
  lexiform::ProcessProgramIo io;
  return lexiform::prepare::RunPrepare(argc, argv, io);
}
