// lexiform-spell: checks the spelling of texts against a dictionary.
#include <csignal>
#include <cstdlib>

#include "programs/spell/run_spell.h"
#include "programs/support/program_io.h"
#include "programs/support/user_text.h"

int main(int argc, char** argv) {
  // A closed pipe on standard output is then a write error, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  lexiform::ProcessProgramIo io;
  lexiform::SpellEnvironment environment;
  environment.Dictionary = std::getenv("LEXIFORM_DICTIONARY");
  environment.DataHome = std::getenv("XDG_DATA_HOME");
  environment.Home = std::getenv("HOME");
  return lexiform::RunSpell(argc, argv, io, lexiform::EncodingOfLocale(), environment);
}
