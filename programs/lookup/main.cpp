// lexiform-lookup: looks words up in a dictionary file.
#include "cli/process_io.h"
#include "cli/program_start.h"
#include "cli/user_text.h"
#include "programs/lookup/run_lookup.h"

namespace {

// Gives RunProgram the three-argument function it calls, adding what the locale says. The locale
// is asked at the time of that call, not when main passes the function on.
int Lookup(int argc, const char* const* argv, lexiform::ProcessIo& io) {
  return lexiform::RunLookupInLocale(argc, argv, io, lexiform::EncodingOfLocale(),
                                     lexiform::LocaleIsPlain());
}

}  // namespace

int main(int argc, char** argv) {
  lexiform::PosixProcessIo io;
  return lexiform::RunProgram(argc, argv, io, lexiform::CompanionProgram("lexiform-lookup"),
                              Lookup);
}
