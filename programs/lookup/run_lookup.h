// lexiform-lookup: looks words up in a dictionary file the way the editor's
// spelling checker does, through the index, or with --scan by reading
// every record. Words come as arguments or, with none (or "-"), one per
// line from standard input; each is printed with " found" or " not found",
// or with -q only the words not found. Words are taken from the user's
// encoding to code page 437 (UTF-8 in a UTF-8 locale, or as --encoding
// says); in the C locale, which names no encoding, a word that is valid
// multi-byte UTF-8 is taken as UTF-8, as lexiform-prepare takes a list.
// Lines of standard input are trimmed of white space, and blank ones
// skipped, as lexiform-prepare does. Before a search through the index the
// header is checked (CheckHeader): a file that fails is damaged.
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
// The same, where `plainLocale` says whether that locale is the C one
// (LocaleIsPlain).
int RunLookupInLocale(int argc, const char* const* argv, ProcessIo& io, TextEncoding encoding,
                      bool plainLocale);

}  // namespace lexiform
