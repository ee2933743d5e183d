/*
 * Serves the driver's output, block memory, interrupt control and clock through POSIX calls.
 * RemoveOnInterrupt and OnInterrupt share one file-wide pointer, so the name registered last is
 * the one unlinked, whichever object set it.
 */
#include "driver/driver_io.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "buffile/os_stream.h"

namespace lexiform {

namespace {

// The name an interrupt removes. A lock-free atomic is safe to read in a
// signal handler.
std::atomic<const char*> g_removeOnInterrupt{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);

}  // namespace

ProcessIo::~ProcessIo() {
  for (int i = 0; i < allocated_; ++i) std::free(blocks_[i]);
}

Status ProcessIo::WriteOut(const void* bytes, std::size_t count) {
  return WriteAllToDescriptor(STDOUT_FILENO, bytes, count);
}

void ProcessIo::WriteErr(const void* bytes, std::size_t count) {
  WriteAllToDescriptor(STDERR_FILENO, bytes, count);
}

void* ProcessIo::AllocateBlock(std::size_t size) {
  // Tested before malloc, since a block without a slot would never be freed by the destructor.
  if (allocated_ == kMaxBlocks) return nullptr;
  void* block = std::malloc(size);
  if (block != nullptr) blocks_[allocated_++] = block;
  return block;
}

void ProcessIo::HoldInterrupts(bool hold) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  // Holds do not nest: one release unblocks SIGINT however many holds came before, and a pending
  // one is then delivered.
  sigprocmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

void ProcessIo::RemoveOnInterrupt(const char* name) { g_removeOnInterrupt = name; }

void OnInterrupt(int exitStatus) {
  // The handler keeps to unlink and _exit, both async-signal-safe; no destructors run.
  if (const char* name = g_removeOnInterrupt.load(); name != nullptr) ::unlink(name);
  ::_exit(exitStatus);
}

std::uint64_t ProcessIo::MonotonicNanoseconds() {
  // Read through the vDSO, without entering the kernel.
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // Widened before multiplying: 2 s and 5 ns give 2000000005.
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u +
         static_cast<std::uint64_t>(now.tv_nsec);
}

}  // namespace lexiform
