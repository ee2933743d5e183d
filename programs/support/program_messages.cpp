/*
 * Puts each line together whole before handing it to ProgramIo in one call. The status of a write
 * to standard output becomes the exit status, while that of a write to standard error is dropped.
 */
#include "programs/support/program_messages.h"

#include <cstring>

#include "lexiform_version.h"

namespace lexiform {

std::string ReasonOf(Status code) { return std::strerror(code); }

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

int ProgramMessages::Help(std::string_view text) { return WriteOutOrReport(text); }

int ProgramMessages::Version() {
  std::string line = program_ + " (LEXIFORM) " + LexiformVersion + "\n";
  return WriteOutOrReport(line);
}

int ProgramMessages::WriteOutOrReport(std::string_view text) {
  Status status = io_.WriteOut(text.data(), text.size());
  if (status == 0) return ExitDone;
  // Standard output has just failed, so the report goes to standard error: ENOSPC gives "program:
  // standard output: No space left on device" on Linux, then exit status 2.
  Error("standard output", ReasonOf(status));
  return ExitTrouble;
}

}  // namespace lexiform
