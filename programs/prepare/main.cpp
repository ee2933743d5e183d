// lexiform-prepare: turns a word list as users keep it into the list the
// lexiform compiler needs.
#include "buffile/interrupt_cleanup.h"
#include "cli/process_io.h"
#include "cli/program_start.h"
#include "programs/prepare/run_prepare.h"

namespace {

int Prepare(int argc, const char* const* argv, lexiform::ProcessIo& io) {
  // An interrupt removes the list's new file and ends the run by its signal.
  lexiform::InstallInterruptCleaner();
  return lexiform::prepare::RunPrepare(argc, argv, io);
}

}  // namespace

int main(int argc, char** argv) {
  lexiform::PosixProcessIo io;
  return lexiform::RunProgram(argc, argv, io, lexiform::CompanionProgram("lexiform-prepare"),
                              Prepare);
}
