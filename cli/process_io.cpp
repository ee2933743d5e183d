#include "cli/process_io.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "buffile/os_stream.h"

namespace lexiform {

namespace {

constexpr char kNullDevice[] = "/dev/null";
// Standard input, output and error.
constexpr int kStandardCount = 3;

}  // namespace

PosixProcessIo::~PosixProcessIo() {
  for (int i = 0; i < allocated_; ++i) std::free(blocks_[i]);
}

Status PosixProcessIo::WriteOut(const void* bytes, std::size_t count) {
  return WriteAllToDescriptor(STDOUT_FILENO, bytes, count);
}

Status PosixProcessIo::WriteErr(const void* bytes, std::size_t count) {
  return WriteAllToDescriptor(STDERR_FILENO, bytes, count);
}

Status PosixProcessIo::ReadIn(void* bytes, std::size_t count, std::size_t* got) {
  return ReadFromDescriptor(STDIN_FILENO, bytes, count, got);
}

void* PosixProcessIo::AllocateBlock(std::size_t size) {
  if (allocated_ == kMaxBlocks) return nullptr;
  void* block = std::malloc(size);
  if (block != nullptr) blocks_[allocated_++] = block;
  return block;
}

std::uint64_t PosixProcessIo::MonotonicNanoseconds() {
  // Read through the vDSO, without entering the kernel.
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u +
         static_cast<std::uint64_t>(now.tv_nsec);
}

unsigned PosixProcessIo::ClosedStandardDescriptors() {
  // One call for the three: poll marks a descriptor that is not open
  // POLLNVAL, and asked for no event it does not wait.
  pollfd standard[kStandardCount] = {};
  for (int fd = 0; fd < kStandardCount; ++fd) standard[fd].fd = fd;
  if (::poll(standard, kStandardCount, 0) < 0) return 0;
  unsigned closed = 0;
  for (int fd = 0; fd < kStandardCount; ++fd) {
    if ((standard[fd].revents & POLLNVAL) != 0) closed |= 1u << fd;
  }
  return closed;
}

Status PosixProcessIo::OpenNullAs(int fd) {
  // The lowest free descriptor is taken, which is `fd` when every one
  // below it is open, as the start-up sees to.
  int opened = ::open(kNullDevice, fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  if (opened < 0) return static_cast<Status>(errno);
  if (opened == fd) return 0;
  Status status = ::dup2(opened, fd) < 0 ? static_cast<Status>(errno) : 0;
  ::close(opened);
  return status;
}

void PosixProcessIo::IgnoreSignal(int number) { std::signal(number, SIG_IGN); }

void PosixProcessIo::EndBySignal(int number) {
  std::signal(number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(number);
}

}  // namespace lexiform
