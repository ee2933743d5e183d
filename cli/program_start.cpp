#include "cli/program_start.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <new>

namespace lexiform {

namespace {

static_assert(ExitClosedPipe == 128 + SIGPIPE);

constexpr int kStandardDescriptors[] = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
constexpr char kNoMemory[] = "memory exhausted";
constexpr char kUnknownFailure[] = "unexpected failure";

// "program: reason" without allocating: it reports that memory ran out.
void Report(ProcessIo& io, const char* program, const char* reason) noexcept {
  char line[512];
  int n = std::snprintf(line, sizeof line, "%s: %s\n", program, reason);
  if (n < 0) return;
  std::size_t length = static_cast<std::size_t>(n) < sizeof line ? static_cast<std::size_t>(n)
                                                                  : sizeof line - 1;
  io.WriteErr(line, length);
}

}  // namespace

Status StartProcess(ProcessIo& io) {
  // In order, so that /dev/null takes the lowest closed one.
  const unsigned closed = io.ClosedStandardDescriptors();
  for (int fd : kStandardDescriptors) {
    if ((closed & (1u << fd)) == 0) continue;
    if (Status status = io.OpenNullAs(fd); status != 0) return status;
  }
  io.IgnoreSignal(SIGPIPE);
  io.IgnoreSignal(SIGXFSZ);
  return 0;
}

int RunProgram(int argc, const char* const* argv, ProcessIo& io, const ProgramTraits& traits,
               ProgramRun run) {
  // Without its standard streams a program can say nothing; it does not
  // run with a file of its own in their place.
  if (StartProcess(io) != 0) return traits.FailureExit;
  int exit = traits.FailureExit;
  try {
    exit = run(argc, argv, io);
  } catch (const std::bad_alloc&) {
    Report(io, traits.Name, kNoMemory);
    return traits.NoMemoryExit;
  } catch (const std::exception& e) {
    Report(io, traits.Name, e.what());
    return traits.FailureExit;
  } catch (...) {
    Report(io, traits.Name, kUnknownFailure);
    return traits.FailureExit;
  }
  if (exit == ExitClosedPipe) io.EndBySignal(SIGPIPE);
  return exit;
}

}  // namespace lexiform
