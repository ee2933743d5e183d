// lexiform-lookup: looks words up in a dictionary file the way the editor's
// spelling checker does, through the index, or with --scan by reading
// every record. Words come as arguments or, with none (or "-"), one per
// line from standard input; each is printed with " found" or " not found",
// or with -q only the words not found. Words are taken from the user's
// encoding to code page 437 (UTF-8 in a UTF-8 locale, or as --encoding
// says).
#pragma once

#include "programs/support/program_io.h"
#include "programs/support/user_text.h"

namespace lexiform {

inline constexpr int LookupExitAllFound = 0;
inline constexpr int LookupExitSomeMissing = 1;
// Bad arguments, a file that cannot be opened or read, a damaged
// dictionary, or standard output failing.
inline constexpr int LookupExitTrouble = 2;

// `encoding` is the one of the user's locale, which --encoding overrides.
int RunLookup(int argc, const char* const* argv, ProgramIo& io,
              TextEncoding encoding = TextEncoding::Cp437);

}  // namespace lexiform
