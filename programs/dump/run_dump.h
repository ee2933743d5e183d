// lexiform-dump: shows what a dictionary file holds.
//
// Without an option it prints every word the dictionary holds in file
// order, the seed "a" first, one per line in the compiler's input form
// (code page 437, CR LF): compiling the output gives the same dictionary
// again (the compiler skips a list's "a", which the seed already is).
// --utf8 prints them in UTF-8 with LF instead, for reading. --records shows
// each record's offset, bytes and word, --index the 26 x 26 table with the
// word at each entry, --check verifies the whole file and says "ok" or
// names the first problem and its offset. The records are read one after
// another; only the current one is held.
#pragma once

#include "cli/exit_status.h"
#include "cli/process_io.h"
#include "cli/user_text.h"

namespace lexiform {

// Exit statuses (cli/exit_status.h): ExitDone; ExitAnswerNo when the
// dictionary is damaged or --check found a problem; ExitTrouble for bad
// arguments, a file that cannot be opened or read, or standard output
// failing.
// `encoding` is the one of the user's locale, which --encoding overrides;
// it applies to the words of --records and --index.
int RunDump(int argc, const char* const* argv, ProcessIo& io,
            TextEncoding encoding = TextEncoding::Cp437);

}  // namespace lexiform
