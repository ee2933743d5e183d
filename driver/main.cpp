// lexiform: compiles a word list into a spelling checker's dictionary.
#include <csignal>

#include "driver/console.h"
#include "driver/driver_io.h"
#include "driver/run_driver.h"

namespace {

extern "C" void Interrupted(int) { lexiform::OnInterrupt(lexiform::ExitInterrupted); }

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe on standard output is then a write error with its code,
  // and a write past the file-size limit fails with EFBIG instead of
  // ending the process.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGINT, Interrupted);
  lexiform::ProcessIo io;
  return lexiform::RunDriver(argc, argv, io);
}
