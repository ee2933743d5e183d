// The lexiform-prepare program's whole run, without the process around
// it: the command line, reading the list, preparing its words, writing
// the prepared list and the report, and the exit status.
#pragma once

#include "cli/process_io.h"

namespace lexiform::prepare {

// `argv[0]` is the program's name. The list is read and the prepared list
// written through the file seam (buffile/os_services.h).
int RunPrepare(int argc, const char* const* argv, ProcessIo& io);

}  // namespace lexiform::prepare
