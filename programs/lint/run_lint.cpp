/*
 * Runs the list check from the command line to the exit status. Parse fills Arguments or gives the
 * text of a usage error, and RunLint answers help and version before any list is opened.
 * CheckAndReport then joins the parts: the reader feeds the checker, the checker hands its runs to
 * the ReportWriter, and that writes to a LineOutput owned by RunLint. The state of that output
 * also flows back, since a failed write stops the reading.
 */
#include "programs/lint/run_lint.h"

#include <charconv>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "programs/lint/list_checker.h"
#include "programs/lint/list_reader.h"
#include "programs/lint/report.h"
#include "cli/argument_scan.h"
#include "cli/line_output.h"
#include "cli/messages.h"

namespace lexiform::lint {

namespace {

constexpr char kProgram[] = "lexiform-lint";
constexpr char kOutOfMemory[] = "memory exhausted";
struct Arguments {
  std::string List;
  ReportOptions Report;
  bool Help = false;
  bool Version = false;
};

// Takes the whole text as a decimal number from 0 up. "12x" fails because from_chars stops before
// the x, an empty text or one too large for 64 bits fails through the error code, and "-1" parses
// but is turned down by the sign test. A leading "+" or blank is not accepted.
std::optional<std::int64_t> ParseCount(std::string_view text) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// The ids tie each entry of kOptions to its case in Parse; a new option needs all three.
enum OptionId { kMaxFindingsOption, kSummary, kHelpOption, kVersion };
constexpr OptionSpec kOptions[] = {
    {"max-findings", 0, "N",
     "show at most N findings, then what was left out (default 100; 0 shows all)",
     kMaxFindingsOption},
    {"summary", 0, nullptr, "show only the counts", kSummary},
    HelpOption(kHelpOption),
    VersionOption(kVersion),
};
constexpr HelpPage kHelp = {
    "[OPTION]... LIST",
    "Check the word list LIST the way the lexiform compiler reads it (code page\n"
    "437, lines ended by CR LF or CR) and report, with line numbers, what the\n"
    "compiler would do other than the list seems to say. Findings of one kind on\n"
    "lines that follow each other are reported as one, with their count.\n"
    "\n"
    "Problems (the compiler or the index goes wrong, or a word is lost):\n"
    "  lf-line-end, long-line, skipped-line, utf-8, invalid-character,\n"
    "  not-read-back, out-of-order, duplicate, missing-letter\n"
    "Notes (handled harmlessly): empty-line, skipped-duplicate, accented-capital\n",
    kOptions,
    "Exit status: 0 no problems (notes may be reported), 1 problems found,\n"
    "2 LIST cannot be read, the report cannot be written or bad arguments.\n",
};

// The arguments, or the usage error's text. Options may come anywhere
// before "--"; "-" alone is a file name.
std::optional<Arguments> Parse(int argc, const char* const* argv, std::string& problem) {
  Arguments args;
  // Counted apart from args.List, so that an empty operand still counts as a list given.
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
        problem = ExtraOperandText(arg.Value);
        return std::nullopt;
      }
      args.List = arg.Value;
      continue;
    }
    switch (arg.Id) {
      // Help and version are only noted here and the scan goes on, so a bad argument after --help
      // still ends in a usage error.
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
  // Help and version need no list, so a missing one is an error only without them.
  if (lists == 0 && !args.Help && !args.Version) {
    problem = MissingOperandText;
    return std::nullopt;
  }
  return args;
}

// The check of the list and its report. Everything it holds is gone when
// it returns or throws.
int CheckAndReport(const Arguments& args, ProgramMessages& messages, LineOutput& out) {
  // The checker is given the report and the address of again, so both are declared before it and
  // outlive it.
  ReportWriter report(out, args.List, args.Report);
  ListReadAgain again(args.List);
  // A null third argument tells the checker that the list cannot be replayed, as with a pipe.
  ListChecker checker(report, SeenWords::MaxArenaBlocks,
                      CanReadAgain(args.List) ? &again : nullptr);
  // The reader asks this after runs were handed over, so a long list is not read to its end once
  // the output has failed.
  ListReadResult read =
      ReadList(args.List, checker, [&out] { return out.Failure() != 0; });
  if (read.End == ReadEnd::CannotOpen || read.End == ReadEnd::CannotRead) {
    // The findings so far stand, but no summary: it would pass for the
    // whole list's.
    out.Flush();
    messages.Error(args.List, ReasonOf(read.Code));
    return LintExitTrouble;
  }
  // A reading that was stopped gets no summary either, as its counts cover only part of the list.
  if (read.End == ReadEnd::Complete) report.Summary(checker);
  // Flushing comes before the verdict: lines may still be buffered, and a failed write must win
  // over the exit statuses for problems or none.
  if (!out.Flush()) return messages.OutputFailed(out.Failure());
  return checker.HasProblems() ? LintExitProblems : LintExitClean;
}

}  // namespace

int RunLint(int argc, const char* const* argv, ProcessIo& io) {
  ProgramMessages messages(io, kProgram);
  std::string problem;
  std::optional<Arguments> args = Parse(argc, argv, problem);
  // An empty optional means problem holds the message; args may be dereferenced only after this
  // test.
  if (!args) return messages.UsageError(problem);
  if (args->Help) return messages.Help(kHelp);
  if (args->Version) return messages.Version();

  // Declared outside the try block, so it outlives the unwinding and the handler can still flush
  // the lines already made.
  LineOutput out(io, LineEnding::Lf);
  try {
    return CheckAndReport(*args, messages, out);
  } catch (const std::bad_alloc&) {
    // Only the table of words seen grows with the list, and it is freed by
    // now; the findings so far stand, as after a failed read.
    out.Flush();
    messages.Error(kOutOfMemory);
    return LintExitTrouble;
  }
}

}  // namespace lexiform::lint
