// lexiform-lint: checks a word list before it is compiled and tells, line
// by line, what the compiler would do differently from what the list says.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "programs/lint/list_checker.h"
#include "programs/lint/list_reader.h"
#include "programs/lint/report.h"

namespace {

constexpr int kExitClean = 0;
constexpr int kExitProblems = 1;
constexpr int kExitUnreadable = 2;

constexpr char kUsage[] = "usage: lexiform-lint LIST\n";
constexpr char kHelp[] =
    "usage: lexiform-lint LIST\n"
    "\n"
    "Checks the word list LIST the way the lexiform compiler reads it (code page\n"
    "437, lines ended by CR LF or CR) and reports, with line numbers: LF-only\n"
    "line ends, lines longer than 80 bytes, lines of 31 to 80 bytes, empty lines,\n"
    "bytes the compiler cannot store, UTF-8, lines out of alphabetical order,\n"
    "duplicates and missing one-letter words a to z. A summary follows.\n"
    "\n"
    "Exit status: 0 no problems, 1 problems found, 2 LIST cannot be read.\n";

bool Write(std::FILE* stream, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    return Write(stdout, kHelp) && std::fflush(stdout) == 0 ? kExitClean : kExitUnreadable;
  }
  if (argc != 2 || (argv[1][0] == '-' && argv[1][1] != '\0')) {
    Write(stderr, kUsage);
    return kExitUnreadable;
  }

  std::string list = argv[1];
  lexiform::lint::ListChecker checker;
  lexiform::lint::ReadOutcome read = lexiform::lint::ReadList(list, checker);
  if (read.End == lexiform::lint::ReadEnd::CannotOpen) {
    Write(stderr, "lexiform-lint: cannot open " + list + ": " + std::strerror(read.Code) + "\n");
    return kExitUnreadable;
  }

  if (read.End == lexiform::lint::ReadEnd::CannotRead) {
    Write(stderr, "lexiform-lint: cannot read " + list + ": " + std::strerror(read.Code) + "\n");
    return kExitUnreadable;
  }

  bool written = true;
  for (const lexiform::lint::Finding& finding : checker.Findings()) {
    written = written && Write(stdout, lexiform::lint::FormatFinding(list, finding));
  }
  written = written && Write(stdout, lexiform::lint::FormatSummary(list, checker));
  written = std::fflush(stdout) == 0 && written;
  if (!written) {
    Write(stderr, "lexiform-lint: cannot write the report\n");
    return kExitUnreadable;
  }
  return checker.Findings().empty() ? kExitClean : kExitProblems;
}
