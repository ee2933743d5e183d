// lexiform-dump: prints the words, records or index of a dictionary file,
// or checks it.
#include "cli/process_io.h"
#include "cli/program_start.h"
#include "cli/user_text.h"
#include "programs/dump/run_dump.h"

namespace {

int Dump(int argc, const char* const* argv, lexiform::ProcessIo& io) {
  return lexiform::RunDump(argc, argv, io, lexiform::EncodingOfLocale());
}

}  // namespace

int main(int argc, char** argv) {
  lexiform::PosixProcessIo io;
  return lexiform::RunProgram(argc, argv, io, lexiform::CompanionProgram("lexiform-dump"), Dump);
}
