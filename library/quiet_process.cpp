/*
 * Gathers output and errors in strings, answers a read with the end of input at once, and hands
 * out heap blocks that live as long as the object.
 */
#include "library/quiet_process.h"

#include <new>

namespace lexiform::library {

QuietProcess::~QuietProcess() {
  for (void* block : blocks_) ::operator delete(block, std::nothrow);
}

Status QuietProcess::WriteOut(const void* bytes, std::size_t count) {
  if (out_ != nullptr) out_->append(static_cast<const char*>(bytes), count);
  return 0;
}

Status QuietProcess::WriteErr(const void* bytes, std::size_t count) {
  err_.append(static_cast<const char*>(bytes), count);
  return 0;
}

Status QuietProcess::ReadIn(void*, std::size_t, std::size_t* got) {
  *got = 0;
  return 0;
}

void* QuietProcess::AllocateBlock(std::size_t size) {
  // No free place in blocks_ would mean a block the destructor cannot free, so a third request
  // gets nullptr.
  if (allocated_ == kBlocks) return nullptr;
  void* block = ::operator new(size, std::nothrow);
  if (block != nullptr) blocks_[allocated_++] = block;
  return block;
}

}  // namespace lexiform::library
