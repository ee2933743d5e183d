// The process as the programs' steps see it from inside a library: no
// console (standard output caught in memory where asked, standard error
// kept for the reason of a failure), no standard input, no interrupt to
// hold, no signal, and the blocks from the heap.
#pragma once

#include <string>

#include "cli/process_io.h"

namespace lexiform::library {

class QuietProcess final : public ProcessIo {
 public:
  // `out` takes standard output; nullptr drops it.
  explicit QuietProcess(std::string* out = nullptr) : out_(out) {}
  ~QuietProcess() override;
  QuietProcess(const QuietProcess&) = delete;
  QuietProcess& operator=(const QuietProcess&) = delete;

  Status WriteOut(const void* bytes, std::size_t count) override;
  Status WriteErr(const void* bytes, std::size_t count) override;
  Status ReadIn(void* bytes, std::size_t count, std::size_t* got) override;
  void* AllocateBlock(std::size_t size) override;
  std::uint64_t MonotonicNanoseconds() override { return 0; }
  unsigned ClosedStandardDescriptors() override { return 0; }
  Status OpenNullAs(int) override { return 0; }
  void IgnoreSignal(int) override {}
  void EndBySignal(int) override {}

  const std::string& Err() const { return err_; }

 private:
  static constexpr int kBlocks = 2;
  std::string* out_;
  std::string err_;
  void* blocks_[kBlocks] = {};
  int allocated_ = 0;
};

}  // namespace lexiform::library
