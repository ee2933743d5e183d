// A ProgramIo for running a companion in-process: standard output and
// standard error are captured, and writes to standard output can be made
// to fail from a chosen one on.
#pragma once

#include <string>

#include "programs/support/program_io.h"

namespace lexiform::testing {

class FakeProgramIo : public ProgramIo {
 public:
  Status WriteOut(const void* bytes, std::size_t count) override {
    ++outWrites_;
    if (failOutFrom_ != 0 && outWrites_ >= failOutFrom_) return outError_;
    Out.append(static_cast<const char*>(bytes), count);
    return 0;
  }
  Status WriteErr(const void* bytes, std::size_t count) override {
    Err.append(static_cast<const char*>(bytes), count);
    return 0;
  }

  // Makes the n-th write to standard output (from 1) and every later one fail.
  void FailOutFrom(std::size_t n, Status error) {
    failOutFrom_ = n;
    outError_ = error;
  }

  std::string Out;
  std::string Err;

 private:
  std::size_t outWrites_ = 0;
  std::size_t failOutFrom_ = 0;
  Status outError_ = 0;
};

}  // namespace lexiform::testing
