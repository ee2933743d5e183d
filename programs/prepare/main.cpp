// lexiform-prepare: turns a word list as users keep it into the list the
// lexiform compiler needs.
#include "cli/process_io.h"
#include "cli/program_start.h"
#include "programs/prepare/run_prepare.h"

int main(int argc, char** argv) {
  lexiform::PosixProcessIo io;
  return lexiform::RunProgram(argc, argv, io, lexiform::CompanionProgram("lexiform-prepare"),
                              lexiform::prepare::RunPrepare);
}
