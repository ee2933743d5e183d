// What a companion program needs of its process: standard output and
// standard error. Tests replace it to capture both and to fail writes.
#pragma once

#include <cstddef>

#include "buffile/status.h"

namespace lexiform {

class ProgramIo {
 public:
  virtual ~ProgramIo() = default;
  // Writes all `count` bytes; returns 0 or an errno value.
  virtual Status WriteOut(const void* bytes, std::size_t count) = 0;
  virtual Status WriteErr(const void* bytes, std::size_t count) = 0;
};

// The process's own standard output and standard error.
class ProcessProgramIo : public ProgramIo {
 public:
  Status WriteOut(const void* bytes, std::size_t count) override;
  Status WriteErr(const void* bytes, std::size_t count) override;
};

}  // namespace lexiform
