// lexiform-lint: checks a word list before it is compiled and tells, line
// by line, what the compiler would do differently from what the list says.
#include <csignal>

#include "programs/lint/run_lint.h"
#include "programs/support/program_io.h"

int main(int argc, char** argv) {
  // A closed pipe on standard output is then a failed write.
  std::signal(SIGPIPE, SIG_IGN);
  lexiform::ProcessProgramIo io;
  return lexiform::lint::RunLint(argc, argv, io);
}
