/*
 * Turns the status numbers of the inner layers into the library's codes and into readable text,
 * and copies such text into buffers the caller owns. Running out of memory keeps a code of its
 * own; for other statuses the caller's fallback decides.
 */
#include "library/boundary.h"

#include <cerrno>
#include <cstring>

namespace lexiform::library {

namespace {

constexpr char kTooLarge[] = "positions past 4 GiB cannot be read or written";
constexpr char kShortWrite[] = "fewer bytes were written than given (is the disk full?)";

}  // namespace

int CodeOfStatus(Status status, int fallback) {
  return status == ENOMEM ? LEXIFORM_ENOMEM : fallback;
}

// Cuts the text to fit and ends it with a NUL: ten characters into a size of 8 leave seven and the
// NUL. Size 0 must return first, or size - 1 would wrap around to a huge number.
void CopyReason(std::string_view text, char* reason, std::size_t size) noexcept {
  if (reason == nullptr || size == 0) return;
  const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(reason, text.data(), n);
  reason[n] = '\0';
}

const char* TextOfStatus(Status status) {
  if (status == EOVERFLOW) return kTooLarge;
  if (status == BufStatusShortWrite) return kShortWrite;
  return std::strerror(status);
}

}  // namespace lexiform::library
