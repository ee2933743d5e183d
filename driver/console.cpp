#include "driver/console.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

#include "cli/messages.h"

namespace lexiform {

namespace {

constexpr char kBackspace = 8;
constexpr char kProgramName[] = "lexiform";
constexpr char kWriteError[] = "write error: ";
// Room for a right-aligned count of any 32-bit value and what follows it.
constexpr std::size_t kCountRoom = 32;

// The count right-aligned in CountWidth characters, or whole when longer.
// Formatted every 92 words, so it is put together by hand rather than
// through the formatted-output machinery.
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

Console::Console(ProcessIo& io) : io_(io), lastWrite_(io.MonotonicNanoseconds()) {}

Console::~Console() { WriteHeld(); }

bool Console::Send(const char* bytes, std::size_t count) {
  if (exitStatus_ != 0) return false;
  Status status = io_.WriteOut(bytes, count);
  lastWrite_ = io_.MonotonicNanoseconds();
  if (status == 0) return true;
  int exitStatus = status == ENOSPC ? ExitDiskFull : status;
  Report(exitStatus, std::string(kWriteError) + std::strerror(status));
  exitStatus_ = exitStatus;
  return false;
}

bool Console::WriteHeld() {
  if (held_ == 0) return exitStatus_ == 0;
  const std::size_t count = held_;
  held_ = 0;
  return Send(hold_, count);
}

bool Console::Hold(const char* bytes, std::size_t count) {
  if (count > sizeof hold_ - held_) {
    if (!WriteHeld()) return false;
    if (count > sizeof hold_) return Send(bytes, count);
  }
  std::memcpy(hold_ + held_, bytes, count);
  held_ += count;
  return exitStatus_ == 0;
}

void Console::Report(int status, std::string_view what) {
  // Standard output first, where the rest of the run's messages went; when
  // that is what failed, standard error, in the form of every program's
  // errors there.
  std::string line = "Runtime error " + std::to_string(status) + ": " +
                     std::string(what) + ConsoleLineEnd;
  if (io_.WriteOut(line.data(), line.size()) == 0) return;
  ProgramMessages(io_, kProgramName)
      .Error(std::string(what) + " (runtime error " + std::to_string(status) + ")");
}

bool Console::Line(std::string_view text) { return Line(text, {}); }

bool Console::Line(std::string_view text, std::string_view more) {
  std::string line;
  line.reserve(text.size() + more.size() + 2);
  line.append(text).append(more).append(ConsoleLineEnd);
  // With the displays before it, in one write.
  return Hold(line.data(), line.size()) && WriteHeld();
}

bool Console::Progress(std::int32_t count) {
  char out[2 * kCountRoom];
  const std::size_t n = FormatCount(out, count);
  // Back over every character shown, so that the next display, or the
  // closing line, overwrites this one however long its count.
  std::memset(out + n, kBackspace, n);
  if (!Hold(out, 2 * n)) return false;
  if (io_.MonotonicNanoseconds() - lastWrite_ < ProgressIntervalNanoseconds) return true;
  return WriteHeld();
}

bool Console::Closing(std::int32_t count) {
  char out[kCountRoom + sizeof ClosingSuffix + sizeof ConsoleLineEnd];
  std::size_t n = FormatCount(out, count);
  std::memcpy(out + n, ClosingSuffix, sizeof ClosingSuffix - 1);
  n += sizeof ClosingSuffix - 1;
  std::memcpy(out + n, ConsoleLineEnd, sizeof ConsoleLineEnd - 1);
  n += sizeof ConsoleLineEnd - 1;
  return Hold(out, n) && WriteHeld();
}

int Console::NoMemory() {
  Report(ExitNoMemory, "not enough memory for the file buffers");
  return ExitNoMemory;
}

}  // namespace lexiform
