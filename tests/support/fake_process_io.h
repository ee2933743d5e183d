// A ProcessIo for running any program in-process: standard input comes
// from In, standard output and standard error are captured, and writes to
// standard output can be made to fail from a chosen one on. The block
// memory can be refused, and the name an interrupt would remove is kept
// for the test to see. The clock stands at Clock and moves on by
// ClockStep each time it is read, so a test sets how much time passes
// between two readings; by default none does. For the start-up, chosen
// descriptors are closed, /dev/null can be refused, and the signals
// ignored and the one the process ended by are kept.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli/process_io.h"

namespace lexiform::testing {

class FakeProcessIo : public ProcessIo {
 public:
  Status WriteOut(const void* bytes, std::size_t count) override {
    ++outWrites_;
    if (failOutFrom_ != 0 && outWrites_ >= failOutFrom_) return outError_;
    Out.append(static_cast<const char*>(bytes), count);
    OutPieces.emplace_back(static_cast<const char*>(bytes), count);
    return 0;
  }
  Status WriteErr(const void* bytes, std::size_t count) override {
    Err.append(static_cast<const char*>(bytes), count);
    return 0;
  }
  Status ReadIn(void* bytes, std::size_t count, std::size_t* got) override {
    std::size_t n = std::min(count, In.size() - inAt_);
    std::copy(In.data() + inAt_, In.data() + inAt_ + n, static_cast<char*>(bytes));
    inAt_ += n;
    *got = n;
    return 0;
  }
  void* AllocateBlock(std::size_t size) override {
    if (RefuseMemory) return nullptr;
    blocks_.push_back(std::make_unique<std::uint32_t[]>((size + 3) / 4));
    return blocks_.back().get();
  }
  std::uint64_t MonotonicNanoseconds() override {
    const std::uint64_t now = Clock;
    Clock += ClockStep;
    return now;
  }
  unsigned ClosedStandardDescriptors() override {
    unsigned closed = 0;
    for (int fd : Closed) closed |= 1u << fd;
    return closed;
  }
  Status OpenNullAs(int fd) override {
    if (NullError != 0) return NullError;
    Closed.erase(fd);
    OpenedOnNull.push_back(fd);
    return 0;
  }
  void IgnoreSignal(int number) override { Ignored.insert(number); }
  void EndBySignal(int number) override { EndedBy = number; }

  // Makes the n-th write to standard output (from 1) and every later one fail.
  void FailOutFrom(std::size_t n, Status error) {
    failOutFrom_ = n;
    outError_ = error;
  }
  std::size_t OutWrites() const { return outWrites_; }

  std::string In;
  std::string Out;
  std::string Err;
  // Each write to standard output, as it came.
  std::vector<std::string> OutPieces;
  bool RefuseMemory = false;
  std::uint64_t Clock = 0;
  std::uint64_t ClockStep = 0;
  // Start-up: descriptors closed at the start, the error of opening
  // /dev/null (0: it opens), what was put on it, the signals ignored and
  // the one the process was ended by (0: none).
  std::set<int> Closed;
  Status NullError = 0;
  std::vector<int> OpenedOnNull;
  std::set<int> Ignored;
  int EndedBy = 0;

 private:
  std::vector<std::unique_ptr<std::uint32_t[]>> blocks_;
  std::size_t inAt_ = 0;
  std::size_t outWrites_ = 0;
  std::size_t failOutFrom_ = 0;
  Status outError_ = 0;
};

}  // namespace lexiform::testing
