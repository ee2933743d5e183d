// The compiler's top level: compiles the word list named by the first
// argument into the dictionary file named by the second.
//
// The run opens both files through 10000-byte blocks, writes a zero header
// and the seed record of "a", then reads the list line by line: each line
// is lowered, and a line of 1 to 30 bytes that differs from the word before
// is indexed and encoded. At the end the finished index is written over
// the header. The dictionary is written to a new file that takes the
// name's place only when complete (dictionary_target.h). Every failure of
// the files ends the run with one message line, the reason on standard
// error and exit status 1, the new file removed; nothing reports a
// truncated dictionary as done. `--help` or `--version` as the only
// argument prints the help or the version and touches no file.
#pragma once

#include "cli/process_io.h"

namespace lexiform {

// Returns the process's exit status. `argv[0]` is the program's name;
// arguments after the second are ignored.
int RunDriver(int argc, const char* const* argv, ProcessIo& io);

}  // namespace lexiform
