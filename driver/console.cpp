#include "driver/console.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

namespace lexiform {

namespace {

constexpr char kBackspace = 8;
// Room for a right-aligned count of any 32-bit value and what follows it.
constexpr std::size_t kCountRoom = 32;

// The count right-aligned in CountWidth characters, or whole when longer.
// Shown every 92 words, so it is put together by hand rather than through
// the formatted-output machinery.
std::size_t FormatCount(char* out, std::int32_t count) {
  char digits[kCountRoom];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, count);
  const auto length = static_cast<std::size_t>(end.ptr - digits);
  const std::size_t pad = length < CountWidth ? CountWidth - length : 0;
  std::memset(out, ' ', pad);
  std::memcpy(out + pad, digits, length);
  return pad + length;
}

}  // namespace

bool Console::Send(const char* bytes, std::size_t count) {
  if (exitStatus_ != 0) return false;
  Status status = io_.WriteOut(bytes, count);
  if (status == 0) return true;
  int exitStatus = status == ENOSPC ? ExitDiskFull : status;
  Report(exitStatus, std::string("cannot write to standard output: ") +
                         std::strerror(status));
  exitStatus_ = exitStatus;
  return false;
}

void Console::Report(int status, std::string_view what) {
  std::string line = "Runtime error " + std::to_string(status) + ": " +
                     std::string(what) + ConsoleLineEnd;
  // Standard output first, where the rest of the run's messages went; when
  // that is what failed, standard error.
  if (io_.WriteOut(line.data(), line.size()) != 0) {
    io_.WriteErr(line.data(), line.size());
  }
}

bool Console::Line(std::string_view text) { return Line(text, {}); }

bool Console::Line(std::string_view text, std::string_view more) {
  std::string line;
  line.reserve(text.size() + more.size() + 2);
  line.append(text).append(more).append(ConsoleLineEnd);
  return Send(line.data(), line.size());
}

bool Console::Progress(std::int32_t count) {
  char out[kCountRoom + CountWidth];
  std::size_t n = FormatCount(out, count);
  std::memset(out + n, kBackspace, CountWidth);
  return Send(out, n + CountWidth);
}

bool Console::Closing(std::int32_t count) {
  char out[kCountRoom + sizeof ClosingSuffix + sizeof ConsoleLineEnd];
  std::size_t n = FormatCount(out, count);
  std::memcpy(out + n, ClosingSuffix, sizeof ClosingSuffix - 1);
  n += sizeof ClosingSuffix - 1;
  std::memcpy(out + n, ConsoleLineEnd, sizeof ConsoleLineEnd - 1);
  n += sizeof ConsoleLineEnd - 1;
  return Send(out, n);
}

int Console::NoMemory() {
  Report(ExitNoMemory, "not enough memory for the file buffers");
  return ExitNoMemory;
}

}  // namespace lexiform
