// lexiform-lookup: looks words up in a dictionary file the way the editor's
// spelling checker does, through the index, or with --scan by reading
// every record. Each word is printed with " found" or " not found".
#pragma once

#include "programs/support/program_io.h"

namespace lexiform {

inline constexpr int LookupExitAllFound = 0;
inline constexpr int LookupExitSomeMissing = 1;
// Bad arguments, a file that cannot be opened or read, a damaged
// dictionary, or standard output failing.
inline constexpr int LookupExitTrouble = 2;

int RunLookup(int argc, const char* const* argv, ProgramIo& io);

}  // namespace lexiform
