#include "cli/process_io.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "buffile/os_stream.h"

namespace lexiform {

namespace {

constexpr char kNullDevice[] = "/dev/null";
// Standard input, output and error.
constexpr int kStandardCount = 3;

// The name an interrupt removes. A lock-free atomic is safe to read in a
// signal handler.
std::atomic<const char*> g_removeOnInterrupt{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);
// While interrupts are held, the handler leaves the exit status of the
// interrupt it met (0 for none) for the release to act on. The flags live
// in the process's own memory, so holding and releasing cost no call.
std::atomic<bool> g_interruptsHeld{false};
std::atomic<int> g_heldInterrupt{0};
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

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

void PosixProcessIo::HoldInterrupts(bool hold) {
  if (hold) {
    g_interruptsHeld = true;
    return;
  }
  g_interruptsHeld = false;
  // An interrupt that came after this point has acted by itself; one that
  // came while held acts here.
  if (int exitStatus = g_heldInterrupt.exchange(0); exitStatus != 0) OnInterrupt(exitStatus);
}

void PosixProcessIo::RemoveOnInterrupt(const char* name) { g_removeOnInterrupt = name; }

void OnInterrupt(int exitStatus) {
  if (g_interruptsHeld) {
    g_heldInterrupt = exitStatus;
    return;
  }
  if (const char* name = g_removeOnInterrupt.load(); name != nullptr) ::unlink(name);
  ::_exit(exitStatus);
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
