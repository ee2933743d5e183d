// What a companion program needs of its process: standard input, standard
// output and standard error. Tests replace it to feed the first, capture
// the others and fail writes.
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
  // Reads up to `count` bytes of standard input; `got` is 0 at its end.
  // Returns 0 or an errno value.
  virtual Status ReadIn(void* bytes, std::size_t count, std::size_t* got) {
    (void)bytes;
    (void)count;
    *got = 0;
    return 0;
  }
};

// The process's own standard output and standard error.
class ProcessProgramIo : public ProgramIo {
 public:
  Status WriteOut(const void* bytes, std::size_t count) override;
  Status WriteErr(const void* bytes, std::size_t count) override;
  Status ReadIn(void* bytes, std::size_t count, std::size_t* got) override;
};

}  // namespace lexiform
