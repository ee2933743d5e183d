// A DriverIo for running the compiler in-process: standard output and
// standard error are captured, the block memory can be refused and a
// chosen write to standard output can fail. The name an interrupt would
// remove is kept for the test to see.
// chosen write to standard output can fail. Two names are the same file
// when they are equal. The clock stands at Clock and moves on by
// ClockStep each time it is read, so a test sets how much time passes
// between two readings; by default none does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "driver/driver_io.h"

namespace lexiform::testing {

class FakeDriverIo : public DriverIo {
 public:
  Status WriteOut(const void* bytes, std::size_t count) override {
    ++outWrites_;
    if (failOutFrom_ != 0 && outWrites_ >= failOutFrom_) return outError_;
    Out.append(static_cast<const char*>(bytes), count);
    OutPieces.emplace_back(static_cast<const char*>(bytes), count);
    return 0;
  }
  void WriteErr(const void* bytes, std::size_t count) override {
    Err.append(static_cast<const char*>(bytes), count);
  }
  void* AllocateBlock(std::size_t size) override {
    if (RefuseMemory) return nullptr;
    blocks_.push_back(std::make_unique<std::uint32_t[]>((size + 3) / 4));
    return blocks_.back().get();
  }
  void HoldInterrupts(bool hold) override { InterruptsHeld = hold; }
  void RemoveOnInterrupt(const char* name) override {
    RemovedOnInterrupt = name == nullptr ? std::string() : name;
  }
  std::uint64_t MonotonicNanoseconds() override {
    const std::uint64_t now = Clock;
    Clock += ClockStep;
    return now;
  }

  // Makes the n-th write to standard output (from 1) and every later one fail.
  void FailOutFrom(std::size_t n, Status error) {
    failOutFrom_ = n;
    outError_ = error;
  }
  std::size_t OutWrites() const { return outWrites_; }

  std::string Out;
  std::string Err;
  bool RefuseMemory = false;
  bool InterruptsHeld = false;
  std::string RemovedOnInterrupt;
  std::uint64_t Clock = 0;
  std::uint64_t ClockStep = 0;
  // Each write to standard output, as it came.
  std::vector<std::string> OutPieces;

 private:
  std::vector<std::unique_ptr<std::uint32_t[]>> blocks_;
  std::size_t outWrites_ = 0;
  std::size_t failOutFrom_ = 0;
  Status outError_ = 0;
};

// Runs the compiler on `list` and `dictionary` (names in the installed
// FakeOs) and returns its exit status.
int RunCompiler(FakeDriverIo& io, const std::vector<std::string>& arguments);

}  // namespace lexiform::testing
