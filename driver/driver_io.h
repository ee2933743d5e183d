// What the driver needs of its process beyond the file services: standard
// output and standard error, memory for the two blocks, telling whether
// two names are the same file, and a monotonic clock that paces the
// running count. Tests replace it to capture the console, to refuse the
// memory, to fail console writes and to set the time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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
  // True when `other` names the file that `opened` names; false when
  // `other` does not exist.
  virtual bool SameFile(const std::string& opened, const std::string& other) = 0;
  // Nanoseconds on a clock that never goes back; only differences count.
  virtual std::uint64_t MonotonicNanoseconds() = 0;
};

// Standard output and error of the process, and the heap.
class ProcessIo : public DriverIo {
 public:
  ~ProcessIo() override;
  Status WriteOut(const void* bytes, std::size_t count) override;
  void WriteErr(const void* bytes, std::size_t count) override;
  void* AllocateBlock(std::size_t size) override;
  bool SameFile(const std::string& opened, const std::string& other) override;
  std::uint64_t MonotonicNanoseconds() override;

 private:
  static constexpr int kMaxBlocks = 2;
  void* blocks_[kMaxBlocks] = {};
  int allocated_ = 0;
};

}  // namespace lexiform
