// How a program speaks to its user, the same way in every one of them, as
// GNU programs do: errors on standard error as "program: file: reason", a
// usage error with a pointer to --help, operand-count errors in one
// wording, a failed write of standard output as "program: write error:
// reason" (quietly, as a closed pipe), and --help and --version on
// standard output.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "buffile/status.h"
#include "cli/argument_scan.h"
#include "cli/exit_status.h"
#include "cli/process_io.h"

namespace lexiform {

// The operand "-", which names standard input (and, where a program
// writes to an operand, standard output), and the names messages give the
// two streams.
inline constexpr char StandardStreamOperand[] = "-";
inline constexpr char StandardInputName[] = "standard input";
inline constexpr char StandardOutputName[] = "standard output";

// The operand-count problems, for a program that reports them later.
inline constexpr char MissingOperandText[] = "missing operand";
std::string ExtraOperandText(std::string_view operand);

// The system's text for an errno value ("No such file or directory").
std::string ReasonOf(Status code);

// What --help shows: "Usage: PROGRAM " and Usage, the About text, the
// option block made from Options, and the After text (exit statuses and
// the like). About and After end in LF; either may be empty.
struct HelpPage {
  std::string_view Usage;
  std::string_view About;
  std::span<const OptionSpec> Options;
  std::string_view After;
};

class ProgramMessages {
 public:
  ProgramMessages(ProcessIo& io, std::string_view program) : io_(io), program_(program) {}

  std::string_view Program() const { return program_; }

  // "program: file: reason" on standard error.
  void Error(std::string_view file, std::string_view reason);
  // "program: reason" on standard error.
  void Error(std::string_view reason);
  // "program: problem" and "Try 'program --help' for more information." on
  // standard error; returns ExitTrouble for the caller to end with.
  int UsageError(std::string_view problem);
  // "missing operand" and "extra operand 'X'" as usage errors.
  int MissingOperand();
  int ExtraOperand(std::string_view operand);
  // A failed write of standard output: "program: write error: reason",
  // returning ExitTrouble; except for a reader that has gone away (EPIPE),
  // which wants no more and hears nothing: ExitClosedPipe.
  int OutputFailed(Status code);
  // The page on standard output; ExitDone, or OutputFailed's status.
  int Help(const HelpPage& page);
  // `text` as it stands, on standard output, as Help.
  int Help(std::string_view text);
  // "program (LEXIFORM) VERSION" on standard output, as Help.
  int Version();

 private:
  int WriteOutOrReport(std::string_view text);

  ProcessIo& io_;
  std::string program_;
};

// The text of `page` for `program`.
std::string HelpText(std::string_view program, const HelpPage& page);

}  // namespace lexiform
