// lexiform-lookup: looks words up in a dictionary file the way the editor's
// spelling checker does, through the index, or with --scan by reading
// every record. Words come as arguments or, with none (or "-"), one per
// line from standard input; each is printed with " found" or " not found",
// or with -q only the words not found. Words are taken from the user's
// encoding to code page 437 (UTF-8 in a UTF-8 locale, or as --encoding
// says).
#pragma once

#include "cli/exit_status.h"
#include "cli/process_io.h"
#include "cli/user_text.h"

namespace lexiform {

// Exit statuses (cli/exit_status.h): ExitDone when every word was found,
// ExitAnswerNo when some was not, ExitTrouble for bad arguments, a file
// that cannot be opened or read, a damaged dictionary, or standard output
// failing.
// `encoding` is the one of the user's locale, which --encoding overrides.
int RunLookup(int argc, const char* const* argv, ProcessIo& io,
              TextEncoding encoding = TextEncoding::Cp437);

}  // namespace lexiform
