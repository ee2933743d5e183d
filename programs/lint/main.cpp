// lexiform-lint: checks a word list before it is compiled and tells, line
// by line, what the compiler would do differently from what the list says.
#include <csignal>
#include <cstdio>
#include <string>

#include "programs/lint/run_lint.h"

namespace {

bool Write(std::FILE* stream, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe on standard output is then a failed write.
  std::signal(SIGPIPE, SIG_IGN);
  lexiform::lint::LintRun run = lexiform::lint::RunLint(argc, argv);
  Write(stderr, run.Err);
  if (!Write(stdout, run.Out)) {
    Write(stderr, "lexiform-lint: cannot write the report\n");
    return lexiform::lint::LintExitUnreadable;
  }
  return run.ExitStatus;
}
