#include "library/list_prepare.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "lexiform.h"
#include "cli/messages.h"
#include "programs/prepare/run_prepare.h"
#include "library/quiet_process.h"

namespace lexiform::library {

namespace {

constexpr char kProgram[] = "lexiform-prepare";
constexpr char kLinePrefix[] = "line ";
constexpr char kIsTheInput[] = "is the input list";
// The program's exit statuses.
constexpr int kDone = 0;
constexpr int kDropped = 1;

// The first message of a failed run, "lexiform-prepare: FILE: reason",
// without the program's name and the line end; and which code it stands
// for, by the file it names.
int CodeOfMessage(const PrepareRequest& request, std::string& message) {
  const std::string prefix = std::string(kProgram) + ": ";
  if (message.compare(0, prefix.size(), prefix) == 0) message.erase(0, prefix.size());
  if (std::size_t end = message.find('\n'); end != std::string::npos) message.erase(end);
  const std::string input =
      (request.Input == StandardStreamOperand ? std::string(StandardInputName) : request.Input) + ": ";
  const std::string_view reason = std::string_view(message).substr(message.find(": ") + 2);
  if (reason == std::strerror(ENOMEM)) return LEXIFORM_ENOMEM;
  const std::string output = request.OutputFile + ": ";
  // The one refusal of the output: the input's own file.
  if (!request.OutputFile.empty() && message.compare(0, output.size(), output) == 0 &&
      reason.compare(0, sizeof kIsTheInput - 1, kIsTheInput) == 0) {
    return LEXIFORM_EREFUSED;
  }
  if (message.compare(0, input.size(), input) == 0) {
    const std::string_view rest = std::string_view(message).substr(input.size());
    return rest.compare(0, sizeof kLinePrefix - 1, kLinePrefix) == 0 ? LEXIFORM_EENCODING
                                                                     : LEXIFORM_EOPEN;
  }
  return LEXIFORM_EWRITE;
}

}  // namespace

PrepareResult PrepareList(const PrepareRequest& request) {
  PrepareResult result;
  QuietProcess io(&result.Output);
  std::vector<const char*> argv = {
      kProgram, "--quiet",
      (request.Flags & LEXIFORM_FROM_CP437) != 0 ? "--from=cp437" : "--from=utf-8"};
  if ((request.Flags & LEXIFORM_PREPARE_STRICT) != 0) argv.push_back("--strict");
  // Names are operands, whatever they begin with.
  argv.push_back("--");
  argv.push_back(request.Input.c_str());
  argv.push_back(request.OutputFile.empty() ? StandardStreamOperand : request.OutputFile.c_str());
  const int exit = prepare::RunPrepare(static_cast<int>(argv.size()), argv.data(), io);
  if (exit == kDone) return result;
  // Status 1 is a warning the program gives with the list written (too
  // few words kept); it fails the call only where --strict asked for it.
  if (exit == kDropped && (request.Flags & LEXIFORM_PREPARE_STRICT) == 0) return result;
  if (exit == kDropped) {
    result.Code = LEXIFORM_EWORD;
    result.Reason = request.Input + ": words were dropped";
    return result;
  }
  result.Output.clear();
  result.Reason = io.Err();
  result.Code = CodeOfMessage(request, result.Reason);
  return result;
}

}  // namespace lexiform::library
