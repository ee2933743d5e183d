/*
 * Builds each message line or help page as one string and hands it to ProcessIo in one call. Usage
 * errors and failed writes come back as an exit status for the caller to return. Help and version
 * text share WriteOutOrReport, so a failed write of either ends in OutputFailed.
 */
#include "cli/messages.h"

#include <cerrno>
#include <cstring>

#include "cli/option_help.h"
#include "lexiform_version.h"

namespace lexiform {

namespace {

constexpr char kWriteError[] = "write error";

}  // namespace

// The text is copied into the string at once, since a later strerror call may overwrite its
// buffer.
std::string ReasonOf(Status code) { return std::strerror(code); }

std::string HelpText(std::string_view program, const HelpPage& page) {
  std::string text = "Usage: ";
  text.append(program).append(" ").append(page.Usage).append("\n");
  text.append(page.About);
  // What stands before ends in LF, so this "\n" makes a blank line. It is added together with the
  // block, and a page without options gets no stray gap.
  if (!page.Options.empty()) text.append("\n").append(OptionHelp(page.Options));
  if (!page.After.empty()) text.append("\n").append(page.After);
  return text;
}

void ProgramMessages::Error(std::string_view file, std::string_view reason) {
  std::string line = program_;
  line.append(": ").append(file).append(": ").append(reason).append("\n");
  io_.WriteErr(line.data(), line.size());
}

void ProgramMessages::Error(std::string_view reason) {
  std::string line = program_;
  line.append(": ").append(reason).append("\n");
  io_.WriteErr(line.data(), line.size());
}

int ProgramMessages::UsageError(std::string_view problem) {
  Error(problem);
  std::string hint = "Try '" + program_ + " --help' for more information.\n";
  io_.WriteErr(hint.data(), hint.size());
  return ExitTrouble;
}

std::string ExtraOperandText(std::string_view operand) {
  std::string problem = "extra operand '";
  problem.append(operand).append("'");
  return problem;
}

int ProgramMessages::MissingOperand() { return UsageError(MissingOperandText); }

int ProgramMessages::ExtraOperand(std::string_view operand) {
  return UsageError(ExtraOperandText(operand));
}

int ProgramMessages::OutputFailed(Status code) {
  // RunProgram turns this status into an end by SIGPIPE. Any other code, such as ENOSPC, is
  // reported and gives ExitTrouble.
  if (code == EPIPE) return ExitClosedPipe;
  Error(kWriteError, ReasonOf(code));
  return ExitTrouble;
}

int ProgramMessages::Help(const HelpPage& page) { return Help(HelpText(program_, page)); }

int ProgramMessages::Help(std::string_view text) { return WriteOutOrReport(text); }

int ProgramMessages::Version() {
  std::string line = program_ + " (LEXIFORM) " + LexiformVersion + "\n";
  return WriteOutOrReport(line);
}

int ProgramMessages::WriteOutOrReport(std::string_view text) {
  Status status = io_.WriteOut(text.data(), text.size());
  return status == 0 ? ExitDone : OutputFailed(status);
}

}  // namespace lexiform
