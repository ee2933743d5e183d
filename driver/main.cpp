// lexiform: compiles a word list into a spelling checker's dictionary.
#include <csignal>

#include "buffile/interrupt_cleanup.h"
#include "driver/console.h"
#include "driver/driver_io.h"
#include "driver/run_driver.h"

int main(int argc, char** argv) {
  // A closed pipe on standard output is then a write error with its code,
  // and a write past the file-size limit fails with EFBIG instead of
  // ending the process.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  // An interrupt removes the dictionary's new file; Ctrl-C ends the run
  // with the compiler's own status, the other signals by the signal.
  lexiform::InstallInterruptCleaner(lexiform::ExitInterrupted);
  lexiform::ProcessIo io;
  return lexiform::RunDriver(argc, argv, io);
}
