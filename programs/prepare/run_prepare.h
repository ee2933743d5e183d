// The lexiform-prepare program's whole run, without the process around
// it: the command line, reading the list, preparing its words, writing
// the prepared list and the report, and the exit status.
#pragma once

#include "programs/prepare/output_services.h"
#include "programs/support/program_io.h"

namespace lexiform::prepare {

// `argv[0]` is the program's name. The list is read through the file seam
// (buffile/os_services.h), the prepared list written through `services`.
int RunPrepare(int argc, const char* const* argv, ProgramIo& io, const OutputServices& services);

}  // namespace lexiform::prepare
