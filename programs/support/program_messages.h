// How a companion program speaks to its user, the same way in every one of
// them: errors on standard error as "program: file: reason", a usage error
// with a pointer to --help, --help and --version on standard output, and
// the exit statuses they share.
#pragma once

#include <string>
#include <string_view>

#include "buffile/status.h"
#include "programs/support/program_io.h"

namespace lexiform {

// Exit statuses of the companions: done; done, but the answer is "no" (a
// word not found, a damaged dictionary, a problem in a list); and trouble
// (bad arguments, a file that cannot be read or written).
inline constexpr int ExitDone = 0;
inline constexpr int ExitAnswerNo = 1;
inline constexpr int ExitTrouble = 2;

// The system's text for an errno value ("No such file or directory").
std::string ReasonOf(Status code);

class ProgramMessages {
 public:
  ProgramMessages(ProgramIo& io, std::string_view program) : io_(io), program_(program) {}

  std::string_view Program() const { return program_; }

  // "program: file: reason" on standard error.
  void Error(std::string_view file, std::string_view reason);
  // "program: reason" on standard error.
  void Error(std::string_view reason);
  // "program: problem" and "Try 'program --help' for more information." on
  // standard error; returns ExitTrouble for the caller to end with.
  int UsageError(std::string_view problem);
  // `text` as it stands, on standard output; ExitDone, or ExitTrouble with
  // an error when standard output fails.
  int Help(std::string_view text);
  // "program (LEXIFORM) VERSION" on standard output, as Help.
  int Version();

 private:
  int WriteOutOrReport(std::string_view text);

  ProgramIo& io_;
  std::string program_;
};

}  // namespace lexiform
