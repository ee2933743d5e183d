// What the driver needs of its process beyond the file services: standard
// output and standard error, memory for the two blocks, the removal of
// the run's new file when the user interrupts it, and a monotonic clock
// that paces the running count. Tests replace it to capture the console,
// to refuse the memory, to fail console writes and to set the time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "buffile/status.h"

namespace lexiform {

class DriverIo {
 public:
  virtual ~DriverIo() = default;
  // Writes all `count` bytes; returns 0 or an errno value.
  virtual Status WriteOut(const void* bytes, std::size_t count) = 0;
  virtual void WriteErr(const void* bytes, std::size_t count) = 0;
  // Memory for one block, kept until the object is destroyed; nullptr when
  // there is none.
  virtual void* AllocateBlock(std::size_t size) = 0;
  // While held, an interrupt waits; it takes effect when released.
  virtual void HoldInterrupts(bool hold) = 0;
  // Names the file an interrupt removes before the process ends, or none
  // (nullptr). The name must stay valid until the next call.
  virtual void RemoveOnInterrupt(const char* name) = 0;
  // Nanoseconds on a clock that never goes back; only differences count.
  virtual std::uint64_t MonotonicNanoseconds() = 0;
};

// Standard output and error of the process, the heap, and the interrupt
// signal.
class ProcessIo : public DriverIo {
 public:
  ~ProcessIo() override;
  Status WriteOut(const void* bytes, std::size_t count) override;
  void WriteErr(const void* bytes, std::size_t count) override;
  void* AllocateBlock(std::size_t size) override;
  void HoldInterrupts(bool hold) override;
  void RemoveOnInterrupt(const char* name) override;
  std::uint64_t MonotonicNanoseconds() override;

 private:
  static constexpr int kMaxBlocks = 2;
  void* blocks_[kMaxBlocks] = {};
  int allocated_ = 0;
};

// The handler of the interrupt signal: removes the file named through
// RemoveOnInterrupt, then ends the process with `exitStatus`.
void OnInterrupt(int exitStatus);

}  // namespace lexiform
