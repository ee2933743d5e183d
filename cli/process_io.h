// What a program needs of its process beyond the file services: its three
// standard streams, memory for the compiler's two blocks, a monotonic
// clock, and the few calls the start-up makes (is a descriptor open, put
// /dev/null on one, ignore a signal, end by one). An interrupt's removal of
// a new file belongs to the file facility (buffile/interrupt_cleanup.h).
// Every program speaks to its process only through this interface, so that one fake (tests/support/fake_process_io.h)
// stands in for the process in every program's tests: it feeds standard
// input, captures the output, fails writes and memory, closes descriptors
// and sets the time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "buffile/status.h"

namespace lexiform {

class ProcessIo {
 public:
  virtual ~ProcessIo() = default;

  // Writes all `count` bytes; returns 0 or an errno value. A descriptor
  // left non-blocking by the parent is waited on.
  virtual Status WriteOut(const void* bytes, std::size_t count) = 0;
  virtual Status WriteErr(const void* bytes, std::size_t count) = 0;
  // Reads up to `count` bytes of standard input; `got` is 0 at its end.
  // Returns 0 or an errno value; a non-blocking input is waited on.
  virtual Status ReadIn(void* bytes, std::size_t count, std::size_t* got) = 0;

  // Memory for one block, kept until the object is destroyed; nullptr when
  // there is none.
  virtual void* AllocateBlock(std::size_t size) = 0;
  // Nanoseconds on a clock that never goes back; only differences count.
  virtual std::uint64_t MonotonicNanoseconds() = 0;

  // Start-up (cli/program_start.h): which of descriptors 0 to 2 are closed
  // (bit fd set for each), learnt at once; opening /dev/null as `fd` (0 or
  // an errno value); ignoring signal `number`.
  virtual unsigned ClosedStandardDescriptors() = 0;
  virtual Status OpenNullAs(int fd) = 0;
  virtual void IgnoreSignal(int number) = 0;
  // Ends the process by signal `number` with its default action, as if it
  // had not been ignored; returns only where it cannot (the fake).
  virtual void EndBySignal(int number) = 0;
};

// The process's own streams, the heap, its signals and the clock.
class PosixProcessIo : public ProcessIo {
 public:
  PosixProcessIo() = default;
  ~PosixProcessIo() override;
  PosixProcessIo(const PosixProcessIo&) = delete;
  PosixProcessIo& operator=(const PosixProcessIo&) = delete;

  Status WriteOut(const void* bytes, std::size_t count) override;
  Status WriteErr(const void* bytes, std::size_t count) override;
  Status ReadIn(void* bytes, std::size_t count, std::size_t* got) override;
  void* AllocateBlock(std::size_t size) override;
  std::uint64_t MonotonicNanoseconds() override;
  unsigned ClosedStandardDescriptors() override;
  Status OpenNullAs(int fd) override;
  void IgnoreSignal(int number) override;
  void EndBySignal(int number) override;

 private:
  static constexpr int kMaxBlocks = 2;
  void* blocks_[kMaxBlocks] = {};
  int allocated_ = 0;
};

}  // namespace lexiform
