// An in-memory file-service table for the micro-benchmarks.
//
// One word list, held in memory, can be opened for reading; every created
// file is a sink that counts the bytes written to it and keeps none. Unlike
// the tests' FakeOs it logs nothing and never allocates, so a benchmark of
// the per-word path measures the path and not the fake. The table keeps
// and publishes positions the way the POSIX table does, so BufTell takes
// the path that ships; it can also publish none, so BufTell asks Seek.
#pragma once

#include <cstdint>
#include <string_view>

#include "buffile/os_services.h"

namespace lexiform::bench {

class MemoryOs {
 public:
  enum class Positions { Published, None };
  // Installs the table for the object's lifetime; `list` must outlive it.
  explicit MemoryOs(std::string_view list, Positions positions = Positions::Published);
  ~MemoryOs();
  MemoryOs(const MemoryOs&) = delete;
  MemoryOs& operator=(const MemoryOs&) = delete;

  // Bytes written to the sink since it was last created.
  std::uint64_t SinkBytes() const;

 private:
  OsServicesGuard guard_;
};

}  // namespace lexiform::bench
