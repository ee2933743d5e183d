// lexiform: compiles a word list into a spelling checker's dictionary.
#include <csignal>
#include <unistd.h>

#include "driver/console.h"
#include "driver/driver_io.h"
#include "driver/run_driver.h"

namespace {

extern "C" void OnInterrupt(int) { ::_exit(lexiform::ExitInterrupted); }

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe on standard output is then a write error with its code.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGINT, OnInterrupt);
  lexiform::ProcessIo io;
  return lexiform::RunDriver(argc, argv, io);
}
