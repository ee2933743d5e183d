#include "programs/lint/run_lint.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "programs/lint/list_checker.h"
#include "programs/lint/list_reader.h"
#include "programs/lint/report.h"
#include "programs/support/argument_scan.h"
#include "programs/support/line_output.h"

namespace lexiform::lint {

namespace {

constexpr char kProgram[] = "lexiform-lint";
constexpr char kHelp[] =
    "Usage: lexiform-lint [--max-findings N] [--summary] LIST\n"
    "       lexiform-lint --help | --version\n"
    "\n"
    "Checks the word list LIST the way the lexiform compiler reads it (code page\n"
    "437, lines ended by CR LF or CR) and reports, with line numbers, what the\n"
    "compiler would do other than the list seems to say. Findings of one kind on\n"
    "lines that follow each other are reported as one, with their count.\n"
    "\n"
    "Problems (the compiler or the index goes wrong, or a word is lost):\n"
    "  lf-line-end, long-line, skipped-line, utf-8, invalid-character,\n"
    "  not-read-back, out-of-order, duplicate, missing-letter\n"
    "Notes (handled harmlessly): empty-line, skipped-duplicate, accented-capital\n"
    "\n"
    "  --max-findings N  show at most N findings, then what was left out (default\n"
    "                    100; 0 shows all)\n"
    "  --summary         show only the counts\n"
    "  --help            show this text and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "Exit status: 0 no problems (notes may be reported), 1 problems found,\n"
    "2 LIST cannot be read, the report cannot be written or bad arguments.\n";

struct Arguments {
  std::string List;
  ReportOptions Report;
  bool Help = false;
  bool Version = false;
};

std::optional<std::int64_t> ParseCount(std::string_view text) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

enum OptionId { kMaxFindingsOption, kSummary, kHelpOption, kVersion };
constexpr OptionSpec kOptions[] = {
    {"max-findings", 0, true, kMaxFindingsOption},
    {"summary", 0, false, kSummary},
    {"help", 0, false, kHelpOption},
    {"version", 0, false, kVersion},
};

// The arguments, or the usage error's text. Options may come anywhere
// before "--"; "-" alone is a file name.
std::optional<Arguments> Parse(int argc, const char* const* argv, std::string& problem) {
  Arguments args;
  int lists = 0;
  ArgumentScanner scanner(argc, argv, kOptions);
  for (ScannedArgument arg = scanner.Next(); arg.What != ScannedArgument::Kind::End;
       arg = scanner.Next()) {
    if (arg.What == ScannedArgument::Kind::Error) {
      problem = arg.Problem;
      return std::nullopt;
    }
    if (arg.What == ScannedArgument::Kind::Operand) {
      if (++lists > 1) {
        problem = "more than one list given: '" + std::string(arg.Value) + "'";
        return std::nullopt;
      }
      args.List = arg.Value;
      continue;
    }
    switch (arg.Id) {
      case kHelpOption: args.Help = true; break;
      case kVersion: args.Version = true; break;
      case kSummary: args.Report.SummaryOnly = true; break;
      case kMaxFindingsOption: {
        auto count = ParseCount(arg.Value);
        if (!count) {
          problem = "invalid number of findings '" + std::string(arg.Value) + "'";
          return std::nullopt;
        }
        args.Report.MaxFindings = *count;
        break;
      }
    }
  }
  if (lists == 0 && !args.Help && !args.Version) {
    problem = "no word list given";
    return std::nullopt;
  }
  return args;
}

}  // namespace

int RunLint(int argc, const char* const* argv, ProgramIo& io) {
  ProgramMessages messages(io, kProgram);
  std::string problem;
  std::optional<Arguments> args = Parse(argc, argv, problem);
  if (!args) return messages.UsageError(problem);
  if (args->Help) return messages.Help(kHelp);
  if (args->Version) return messages.Version();

  LineOutput out(io, LineEnding::Lf);
  ReportWriter report(out, args->List, args->Report);
  ListChecker checker(report);
  ListReadResult read =
      ReadList(args->List, checker, [&out] { return out.Failure() != 0; });
  if (read.End == ReadEnd::CannotOpen || read.End == ReadEnd::CannotRead) {
    // The findings so far stand, but no summary: it would pass for the
    // whole list's.
    out.Flush();
    messages.Error(args->List, ReasonOf(read.Code));
    return LintExitTrouble;
  }
  if (read.End == ReadEnd::Complete) report.Summary(checker);
  if (!out.Flush()) {
    messages.Error("standard output", ReasonOf(out.Failure()));
    return LintExitTrouble;
  }
  return checker.HasProblems() ? LintExitProblems : LintExitClean;
}

}  // namespace lexiform::lint
