// Helpers for tests that drive FileBlocks: blocks of any capacity in heap
// memory and file names in the facility's length-prefixed form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "buffile/file_block.h"
#include "buffile/file_name.h"

namespace lexiform::testing {

// A block whose data buffer holds `capacity` bytes.
class TestBlock {
 public:
  explicit TestBlock(std::uint16_t capacity)
      : size_(static_cast<std::uint16_t>(capacity + FileBlockHeaderSize)),
        memory_((size_ + sizeof(std::uint32_t) - 1) / sizeof(std::uint32_t)) {}
  FileBlock* get() { return reinterpret_cast<FileBlock*>(memory_.data()); }
  FileBlock* operator->() { return get(); }
  std::uint16_t Size() const { return size_; }

 private:
  std::uint16_t size_;
  std::vector<std::uint32_t> memory_;
};

// A length byte, the characters and the NUL that ends them.
inline std::vector<std::uint8_t> NameString(const std::string& name) {
  return FileNameString(name);
}

inline Status OpenBlock(TestBlock& block, const std::string& name,
                        std::uint8_t mode) {
  return BufOpen(NameString(name).data(), mode, block.get(), block.Size());
}

// Restores the process-wide line end when a test changes it.
class LineEndGuard {
 public:
  LineEndGuard() : saved_{LineEnd[0], LineEnd[1]} {}
  ~LineEndGuard() {
    LineEnd[0] = saved_[0];
    LineEnd[1] = saved_[1];
  }

 private:
  std::uint8_t saved_[2];
};

// Capacities that split line ends, end buffers right after them and divide
// file lengths, plus the compiler's own.
inline std::vector<std::uint16_t> TestCapacities() {
  std::vector<std::uint16_t> out;
  for (std::uint16_t c = 1; c <= 16; ++c) out.push_back(c);
  out.push_back(9980);
  return out;
}

}  // namespace lexiform::testing
