// lexiform-lint: checks a word list before it is compiled and tells, line
// by line, what the compiler would do differently from what the list says.
#include "cli/process_io.h"
#include "cli/program_start.h"
#include "programs/lint/run_lint.h"

int main(int argc, char** argv) {
  lexiform::PosixProcessIo io;
  return lexiform::RunProgram(argc, argv, io, lexiform::CompanionProgram("lexiform-lint"),
                              lexiform::lint::RunLint);
}
