/*
 * Fills a Speller from a named file or from bytes in memory, and turns a failure into a code and a
 * reason. Both ways end in the local Load; the one for memory first writes its bytes to a memory
 * file and passes on the name of its descriptor.
 */
#include "library/dictionary_load.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "dictionary/reader/record_stream.h"
#include "library/boundary.h"

namespace lexiform::library {

namespace {

constexpr char kMemoryName[] = "lexiform-dictionary";
constexpr char kMemoryShown[] = "memory";
constexpr char kOwnDescriptors[] = "/proc/self/fd/";

// `path` is what gets opened and `shown` what the reason begins with, so that bytes from memory
// are reported as "memory: ..." and not by a descriptor's path.
int Load(const std::string& path, const std::string& shown, Speller& speller,
         std::string& reason) {
  const ReadOutcome outcome = speller.Load(path);
  if (outcome.Ok()) return 0;
  int code = LEXIFORM_EDAMAGED;
  if (outcome.Damaged) {
    reason = DescribeProblem(outcome.Problem);
  } else {
    reason = TextOfStatus(outcome.Error);
    code = CodeOfStatus(outcome.Error, LEXIFORM_EOPEN);
  }
  reason = shown + ": " + reason;
  return code;
}

}  // namespace

int LoadDictionary(const std::string& path, Speller& speller, std::string& reason) {
  return Load(path, path, speller, reason);
}

int LoadDictionaryBytes(const void* bytes, std::size_t size, Speller& speller,
                        std::string& reason) {
  const int descriptor = ::memfd_create(kMemoryName, MFD_CLOEXEC);
  if (descriptor < 0) {
    reason = TextOfStatus(errno);
    return CodeOfStatus(errno, LEXIFORM_EOPEN);
  }
  const auto* at = static_cast<const char*>(bytes);
  std::size_t left = size;
  while (left > 0) {
    const ssize_t put = ::write(descriptor, at, left);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A write that returns 0 sets no errno, so ENOSPC is given for it. The status is taken
      // before the close, which may change errno.
      const Status status = put < 0 ? errno : ENOSPC;
      ::close(descriptor);
      reason = TextOfStatus(status);
      return CodeOfStatus(status, LEXIFORM_EOPEN);
    }
    // A write may take fewer bytes than it was given; the loop goes on with the rest.
    at += put;
    left -= static_cast<std::size_t>(put);
  }
  // Opened by name, as every dictionary is: the reader then reads it from
  // its start through a descriptor of its own.
  const int code =
      Load(kOwnDescriptors + std::to_string(descriptor), kMemoryShown, speller, reason);
  ::close(descriptor);
  return code;
}

}  // namespace lexiform::library
