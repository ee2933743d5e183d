// lexiform-lookup: looks words up in a dictionary file.
#include <csignal>

#include "programs/lookup/run_lookup.h"
#include "programs/support/program_io.h"
#include "programs/support/user_text.h"

int main(int argc, char** argv) {
  // A closed pipe on standard output is then a write error, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  lexiform::ProcessProgramIo io;
  lexiform::TextEncoding encoding = lexiform::EncodingOfLocale();
  return lexiform::RunLookupInLocale(argc, argv, io, encoding, lexiform::LocaleIsPlain());
}
