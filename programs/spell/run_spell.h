// lexiform-spell: checks the spelling of texts against a LEXIFORM
// dictionary. By default one line per misspelled word,
// "FILE:LINE:COLUMN: WORD" (with --suggest, " -> s1, s2, s3" after it);
// with -l the misspelled words alone, one a line; with -a the ispell pipe
// protocol for editors (pipe_session.h). Texts are UTF-8, or code page 437
// (--encoding), named as operands or read from standard input.
#pragma once

#include "programs/spell/spell_options.h"
#include "programs/support/program_io.h"
#include "programs/support/user_text.h"

namespace lexiform {

// 0: no word misspelled; 1: some are; 2: trouble (bad arguments, a file
// that cannot be read, a damaged dictionary, a failed write).
inline constexpr int SpellExitClean = 0;
inline constexpr int SpellExitMisspelled = 1;
inline constexpr int SpellExitTrouble = 2;

// `encoding` is the one of the user's locale, which --encoding overrides.
int RunSpell(int argc, const char* const* argv, ProgramIo& io, TextEncoding encoding,
             const SpellEnvironment& environment);

}  // namespace lexiform
