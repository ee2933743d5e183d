// lexiform-dump: prints the words, records or index of a dictionary file,
// or checks it.
#include <csignal>

#include "programs/dump/run_dump.h"
#include "programs/support/program_io.h"
#include "programs/support/user_text.h"

int main(int argc, char** argv) {
  // A closed pipe on standard output is then a write error, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  lexiform::ProcessProgramIo io;
  return lexiform::RunDump(argc, argv, io, lexiform::EncodingOfLocale());
}
