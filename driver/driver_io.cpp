#include "driver/driver_io.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace lexiform {

namespace {

Status WriteAllTo(int fd, const void* bytes, std::size_t count) {
  const char* next = static_cast<const char*>(bytes);
  while (count > 0) {
    ssize_t n = ::write(fd, next, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return static_cast<Status>(errno);
    }
    next += n;
    count -= static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

ProcessIo::~ProcessIo() {
  for (int i = 0; i < allocated_; ++i) std::free(blocks_[i]);
}

Status ProcessIo::WriteOut(const void* bytes, std::size_t count) {
  return WriteAllTo(STDOUT_FILENO, bytes, count);
}

void ProcessIo::WriteErr(const void* bytes, std::size_t count) {
  WriteAllTo(STDERR_FILENO, bytes, count);
}

void* ProcessIo::AllocateBlock(std::size_t size) {
  if (allocated_ == kMaxBlocks) return nullptr;
  void* block = std::malloc(size);
  if (block != nullptr) blocks_[allocated_++] = block;
  return block;
}

bool ProcessIo::SameFile(const std::string& opened, const std::string& other) {
  struct stat a;
  struct stat b;
  if (::stat(opened.c_str(), &a) != 0 || ::stat(other.c_str(), &b) != 0) {
    return false;
  }
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::uint64_t ProcessIo::MonotonicNanoseconds() {
  // Read through the vDSO, without entering the kernel.
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u +
         static_cast<std::uint64_t>(now.tv_nsec);
}

}  // namespace lexiform
