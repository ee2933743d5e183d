// lexiform-dump: shows what a dictionary file holds.
//
// Without an option it prints the words in file order, one per line in
// the compiler's input form (code page 437, CR LF), leaving out the seed
// "a" that the compiler writes itself: compiling the output gives the same
// dictionary again. --records shows each record's offset, bytes and word,
// --index the 26 x 26 table with the word at each entry, --check verifies
// the whole file and says "ok" or names the first problem and its offset.
#pragma once

#include "programs/support/program_io.h"

namespace lexiform {

inline constexpr int DumpExitOk = 0;
// The dictionary is damaged, or --check found a problem.
inline constexpr int DumpExitDamaged = 1;
// Bad arguments, a file that cannot be opened or read, or standard output
// failing.
inline constexpr int DumpExitTrouble = 2;

int RunDump(int argc, const char* const* argv, ProgramIo& io);

}  // namespace lexiform
