#include "bench/memory_os.h"

#include <cerrno>
#include <cstring>

namespace lexiform::bench {

namespace {

constexpr OsHandle kListHandle = 3;
constexpr OsHandle kSinkHandle = 4;

struct Files {
  std::string_view List;
  std::uint64_t ListPosition = 0;
  std::uint64_t SinkPosition = 0;
  std::uint64_t SinkSize = 0;
};
Files g_files;

std::uint64_t* PositionOf(OsHandle handle) {
  if (handle == kListHandle) return &g_files.ListPosition;
  if (handle == kSinkHandle) return &g_files.SinkPosition;
  return nullptr;
}

Status Open(const char*, std::uint8_t access, OsHandle* handle) {
  if ((access & AccessMask) != AccessRead) return EACCES;
  g_files.ListPosition = 0;
  *handle = kListHandle;
  return 0;
}

Status Create(const char*, OsHandle* handle) {
  g_files.SinkPosition = 0;
  g_files.SinkSize = 0;
  *handle = kSinkHandle;
  return 0;
}

Status Read(OsHandle handle, void* buffer, std::uint16_t count,
            std::uint16_t* got) {
  if (handle != kListHandle) return EBADF;
  std::uint64_t left = g_files.List.size() - g_files.ListPosition;
  std::uint16_t n = left < count ? static_cast<std::uint16_t>(left) : count;
  std::memcpy(buffer, g_files.List.data() + g_files.ListPosition, n);
  g_files.ListPosition += n;
  *got = n;
  return 0;
}

Status Write(OsHandle handle, const void*, std::uint16_t count,
             std::uint16_t* put) {
  if (handle != kSinkHandle) return EBADF;
  g_files.SinkPosition += count;
  if (g_files.SinkPosition > g_files.SinkSize) g_files.SinkSize = g_files.SinkPosition;
  *put = count;
  return 0;
}

Status Seek(OsHandle handle, std::uint8_t method, std::uint32_t offset,
            std::uint32_t* position) {
  std::uint64_t* kept = PositionOf(handle);
  if (kept == nullptr) return EBADF;
  if (method == SeekFromStart) {
    *kept = offset;
  } else if (method == SeekFromCurrent) {
    *kept += static_cast<std::int32_t>(offset);
  } else {
    return EINVAL;  // the per-word path never moves from the end
  }
  *position = static_cast<std::uint32_t>(*kept);
  return 0;
}

Status Close(OsHandle handle) { return PositionOf(handle) ? 0 : EBADF; }

const OsFileServices kMemoryServices = {Open, Create, Read, Write, Seek, Close, nullptr};

const OsFileServices& Install(std::string_view list) {
  g_files = Files{};
  g_files.List = list;
  return kMemoryServices;
}

}  // namespace

MemoryOs::MemoryOs(std::string_view list) : guard_(Install(list)) {}

MemoryOs::~MemoryOs() { g_files = Files{}; }

std::uint64_t MemoryOs::SinkBytes() const { return g_files.SinkSize; }

}  // namespace lexiform::bench
