#include "programs/lint/run_lint.h"

#include <cstring>
#include <string_view>

#include "programs/lint/list_checker.h"
#include "programs/lint/list_reader.h"
#include "programs/lint/report.h"

namespace lexiform::lint {

namespace {

constexpr char kProgram[] = "lexiform-lint";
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

LintRun Unreadable(std::string message) {
  return {LintExitUnreadable, {}, std::string(kProgram) + ": " + message + "\n"};
}

}  // namespace

LintRun RunLint(int argc, const char* const* argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") return {LintExitClean, kHelp, {}};
  // A name that begins with "-" is taken for an option this program lacks;
  // "-" alone is a file name.
  if (argc != 2 || (argv[1][0] == '-' && argv[1][1] != '\0')) {
    return {LintExitUnreadable, {}, kUsage};
  }

  std::string list = argv[1];
  ListChecker checker;
  ReadOutcome read = ReadList(list, checker);
  if (read.End == ReadEnd::CannotOpen) {
    return Unreadable("cannot open " + list + ": " + std::strerror(read.Code));
  }
  // A report on part of the list would pass for the whole.
  if (read.End == ReadEnd::CannotRead) {
    return Unreadable("cannot read " + list + ": " + std::strerror(read.Code));
  }

  LintRun run;
  for (const Finding& finding : checker.Findings()) run.Out += FormatFinding(list, finding);
  run.Out += FormatSummary(list, checker);
  run.ExitStatus = checker.Findings().empty() ? LintExitClean : LintExitProblems;
  return run;
}

}  // namespace lexiform::lint
