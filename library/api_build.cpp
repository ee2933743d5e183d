// The calls that make files: compiling a list and preparing one.
#include <cstring>
#include <new>

#include "library/boundary.h"
#include "library/list_compile.h"
#include "library/list_prepare.h"

using lexiform::library::CopyReason;
using lexiform::library::Guarded;

namespace {

constexpr char kStandardStream[] = "-";

// Clears the two known bits and expects nothing to be left, so 0, either flag or both pass, while
// any other bit is refused rather than ignored.
bool KnownFlags(int flags) {
  return (flags & ~(LEXIFORM_FROM_CP437 | LEXIFORM_PREPARE_STRICT)) == 0;
}

// Hands code back unchanged, so that a call can end with it. On 0 the reason buffer is not
// touched; otherwise it gets why, or the general text of the code when no detail was given.
int Reported(int code, const std::string& why, char* reason, std::size_t size) {
  if (code != 0) CopyReason(why.empty() ? lexiform_strerror(code) : why, reason, size);
  return code;
}

}  // namespace

extern "C" {

int lexiform_compile(const char* list_path, const char* dictionary_path,
                     lexiform_progress progress, void* context, long* words, char* reason,
                     size_t reason_size) {
  // Cleared before the arguments are checked, so that a failed call leaves 0 here; the count is
  // stored only when the compile returns 0.
  if (words != nullptr) *words = 0;
  if (list_path == nullptr || dictionary_path == nullptr) {
    return Reported(LEXIFORM_EINVAL, {}, reason, reason_size);
  }
  std::string why;
  const int code = Guarded([&] {
    lexiform::library::CompileRequest request;
    request.List = list_path;
    request.Dictionary = dictionary_path;
    request.Progress = progress;
    request.Context = context;
    lexiform::library::CompileResult result = lexiform::library::CompileList(request);
    why = std::move(result.Reason);
    if (result.Code == 0 && words != nullptr) *words = result.Words;
    return result.Code;
  });
  return Reported(code, why, reason, reason_size);
}

int lexiform_prepare_file(const char* input_path, const char* output_path, int flags,
                          char* reason, size_t reason_size) {
  // An output path that is "-" or empty is refused here, as is any unknown flag, before a request
  // is built.
  if (input_path == nullptr || output_path == nullptr || !KnownFlags(flags) ||
      std::strcmp(output_path, kStandardStream) == 0 || output_path[0] == '\0') {
    return Reported(LEXIFORM_EINVAL, {}, reason, reason_size);
  }
  std::string why;
  const int code = Guarded([&] {
    lexiform::library::PrepareRequest request;
    request.Input = input_path;
    request.OutputFile = output_path;
    request.Flags = flags;
    lexiform::library::PrepareResult result = lexiform::library::PrepareList(request);
    why = std::move(result.Reason);
    return result.Code;
  });
  return Reported(code, why, reason, reason_size);
}

int lexiform_prepare_memory(const char* input_path, int flags, char** bytes, size_t* size,
                            char* reason, size_t reason_size) {
  if (bytes != nullptr) *bytes = nullptr;
  if (size != nullptr) *size = 0;
  if (input_path == nullptr || bytes == nullptr || size == nullptr || !KnownFlags(flags)) {
    return Reported(LEXIFORM_EINVAL, {}, reason, reason_size);
  }
  std::string why;
  const int code = Guarded([&] {
    lexiform::library::PrepareRequest request;
    request.Input = input_path;
    request.Flags = flags;
    lexiform::library::PrepareResult result = lexiform::library::PrepareList(request);
    why = std::move(result.Reason);
    // LEXIFORM_EWORD does not stop the hand-over: the caller gets the prepared bytes along with
    // that code, so a nonzero return can still leave memory to free. Any other failure returns
    // with *bytes null and *size 0.
    if (result.Code != 0 && result.Code != LEXIFORM_EWORD) return result.Code;
    // One byte more, so that an empty list is memory too, and a NUL ends it.
    char* copy = new char[result.Output.size() + 1];
    std::memcpy(copy, result.Output.data(), result.Output.size());
    // The NUL is not counted in *size: a list of 10 bytes takes 11 here and is reported as 10.
    copy[result.Output.size()] = '\0';
    *bytes = copy;
    *size = result.Output.size();
    return result.Code;
  });
  return Reported(code, why, reason, reason_size);
}

// Must stay delete[] on char, to match the new char[] in lexiform_prepare_memory. Null is allowed,
// since delete[] ignores it.
void lexiform_free(void* p) { delete[] static_cast<char*>(p); }

}  // extern "C"
