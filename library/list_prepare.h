// Preparing a user's list by the rules of lexiform-prepare, from inside a
// caller's process: the program's own run (programs/prepare/run_prepare.h)
// with its standard streams caught in memory: the prepared list, when it
// is asked for in memory, and the message that tells why a run failed.
#pragma once

#include <string>

namespace lexiform::library {

struct PrepareRequest {
  std::string Input;
  // Empty: the prepared list comes back in Output.
  std::string OutputFile;
  int Flags = 0;
};

struct PrepareResult {
  int Code = 0;
  std::string Reason;
  std::string Output;
};

PrepareResult PrepareList(const PrepareRequest& request);

}  // namespace lexiform::library
