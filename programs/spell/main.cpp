// lexiform-spell: checks the spelling of texts against a dictionary.
#include <cstdlib>

#include "cli/process_io.h"
#include "cli/program_start.h"
#include "cli/user_text.h"
#include "programs/spell/run_spell.h"

namespace {

int Spell(int argc, const char* const* argv, lexiform::ProcessIo& io) {
  lexiform::SpellEnvironment environment;
  environment.Dictionary = std::getenv("LEXIFORM_DICTIONARY");
  environment.DataHome = std::getenv("XDG_DATA_HOME");
  environment.Home = std::getenv("HOME");
  return lexiform::RunSpell(argc, argv, io, lexiform::EncodingOfLocale(), environment);
}

}  // namespace

int main(int argc, char** argv) {
  lexiform::PosixProcessIo io;
  return lexiform::RunProgram(argc, argv, io, lexiform::CompanionProgram("lexiform-spell"),
                              Spell);
}
