/*
 * Serves file calls from one process-wide record, so a benchmark can read a list and write a sink
 * without touching a disk. Install clears that record, stores the view of the list and picks one
 * of two tables, which differ only in whether they expose the position array. Open and Create then
 * start a position, Read, Write and Seek move it, and Close ends it. Reads copy out of the
 * caller's list, while writes only advance the count. Because both tables share the record, a
 * second MemoryOs resets the state of the first.
 */
#include "bench/memory_os.h"

#include <cerrno>
#include <cstring>

namespace lexiform::bench {

namespace {

constexpr OsHandle kListHandle = 3;
constexpr OsHandle kSinkHandle = 4;

struct Files {
  std::string_view List;
  std::uint64_t SinkSize = 0;
  // Position plus one of each open handle, 0 for every other, as the
  // known positions of the seam hold them.
  std::uint64_t Positions[kSinkHandle + 1] = {};
};
Files g_files;

// The handle test also keeps the index within Positions; a null result means a foreign or closed
// handle, which callers turn into EBADF.
std::uint64_t* PositionOf(OsHandle handle) {
  if (handle != kListHandle && handle != kSinkHandle) return nullptr;
  return g_files.Positions[handle] == 0 ? nullptr : &g_files.Positions[handle];
}

Status Open(const char*, std::uint8_t access, OsHandle* handle) {
  if ((access & AccessMask) != AccessRead) return EACCES;
  g_files.Positions[kListHandle] = 1;
  *handle = kListHandle;
  return 0;
}

Status Create(const char*, OsHandle* handle) {
  // The stored 1 means open at offset 0. Creating again restarts the same sink, so its earlier
  // size is forgotten.
  g_files.Positions[kSinkHandle] = 1;
  g_files.SinkSize = 0;
  *handle = kSinkHandle;
  return 0;
}

Status CreateUnique(char*, OsHandle* handle) { return Create(nullptr, handle); }

Status SetPermissions(OsHandle handle, std::uint16_t) {
  return PositionOf(handle) ? 0 : EBADF;
}

// The list and the sink are two files on one device; no other name exists.
Status Identify(OsHandle handle, FileIdentity* identity) {
  if (!PositionOf(handle)) return EBADF;
  identity->Device = 1;
  identity->Inode = handle;
  identity->Type = FileType::Regular;
  identity->Permissions = 0644;
  return 0;
}

Status IdentifyPath(const char*, bool, FileIdentity*) { return ENOENT; }

Status ReadLink(const char*, char*, std::uint16_t, std::uint16_t*) { return EINVAL; }

Status MayWrite(WritableName) { return ENOENT; }

Status Rename(const char*, const char*) { return 0; }

Status Remove(const char*) { return 0; }

// The directory the sink's new file is made in, and the services within it.
constexpr OsHandle kDirectoryHandle = kSinkHandle + 1;
Status OpenDirectory(const char*, OsHandle* directory) {
  *directory = kDirectoryHandle;
  return 0;
}
Status OpenAt(OsHandle, const char*, std::uint8_t, OsHandle*) { return ENOENT; }
Status CreateUniqueAt(OsHandle, char*, OsHandle* handle) { return Create(nullptr, handle); }
Status IdentifyAt(OsHandle, const char*, FileIdentity*) { return ENOENT; }
Status RenameAt(OsHandle, const char*, const char*) { return 0; }
Status RemoveAt(OsHandle, const char*) { return 0; }
Status MayWriteAt(OsHandle, const char*) { return ENOENT; }
Status SetOwner(OsHandle, std::uint32_t, std::uint32_t) { return 0; }
Status Sync(OsHandle) { return 0; }

Status Read(OsHandle handle, void* buffer, std::uint16_t count,
            std::uint16_t* got) {
  if (handle != kListHandle || !PositionOf(handle)) return EBADF;
  std::uint64_t& kept = g_files.Positions[kListHandle];
  std::uint64_t left = g_files.List.size() - (kept - 1);
  // The comparison runs in 64 bits, so the cast only sees a value below count. With 10 bytes in
  // the list and kept at 9, the offset is 8 and 2 bytes are left; at the end, n is 0 with status
  // 0.
  std::uint16_t n = left < count ? static_cast<std::uint16_t>(left) : count;
  std::memcpy(buffer, g_files.List.data() + (kept - 1), n);
  kept += n;
  *got = n;
  return 0;
}

Status Write(OsHandle handle, const void*, std::uint16_t count,
             std::uint16_t* put) {
  if (handle != kSinkHandle || !PositionOf(handle)) return EBADF;
  std::uint64_t& kept = g_files.Positions[kSinkHandle];
  kept += count;
  // The size is the furthest offset reached. After 100 bytes, a seek to 0 and 10 more, kept is 11
  // and the size stays 100.
  if (kept - 1 > g_files.SinkSize) g_files.SinkSize = kept - 1;
  *put = count;
  return 0;
}

// From the current position the offset is taken as signed: 0xFFFFFFFF moves kept from 6 to 5 and
// reports position 4.
Status Seek(OsHandle handle, std::uint8_t method, std::uint32_t offset,
            std::uint32_t* position) {
  std::uint64_t* kept = PositionOf(handle);
  if (kept == nullptr) return EBADF;
  if (method == SeekFromStart) {
    *kept = std::uint64_t{offset} + 1;
  } else if (method == SeekFromCurrent) {
    *kept += static_cast<std::int32_t>(offset);
  } else {
    return EINVAL;  // the per-word path never moves from the end
  }
  *position = static_cast<std::uint32_t>(*kept - 1);
  return 0;
}

// SinkSize is left alone, so SinkBytes still answers after the sink is closed.
Status Close(OsHandle handle) {
  std::uint64_t* kept = PositionOf(handle);
  if (kept == nullptr) return EBADF;
  *kept = 0;
  return 0;
}

constexpr OsFileServices Services(const std::uint64_t* positions) {
  return {
      .Open = Open,
      .Create = Create,
      .Read = Read,
      .Write = Write,
      .Seek = Seek,
      .Close = Close,
      .CreateUnique = CreateUnique,
      .SetPermissions = SetPermissions,
      .Identify = Identify,
      .IdentifyPath = IdentifyPath,
      .ReadLink = ReadLink,
      .Rename = Rename,
      .Remove = Remove,
      .MayWrite = MayWrite,
      .KnownPositions = positions,
      .OpenDirectory = OpenDirectory,
      .OpenAt = OpenAt,
      .CreateUniqueAt = CreateUniqueAt,
      .IdentifyAt = IdentifyAt,
      .RenameAt = RenameAt,
      .RemoveAt = RemoveAt,
      .MayWriteAt = MayWriteAt,
      .SetOwner = SetOwner,
      .Sync = Sync,
  };
}
const OsFileServices kMemoryServices = Services(g_files.Positions);
const OsFileServices kMemoryServicesUnpublished = Services(nullptr);

const OsFileServices& Install(std::string_view list, MemoryOs::Positions positions) {
  // The reset must come before the list is stored, or it would wipe it. Assigning in place keeps
  // the published Positions pointer valid.
  g_files = Files{};
  g_files.List = list;
  return positions == MemoryOs::Positions::Published ? kMemoryServices
                                                     : kMemoryServicesUnpublished;
}

}  // namespace

MemoryOs::MemoryOs(std::string_view list, Positions positions)
    : guard_(Install(list, positions)) {}

// The body runs before guard_ is destroyed, and drops the view of the caller's list.
MemoryOs::~MemoryOs() { g_files = Files{}; }

std::uint64_t MemoryOs::SinkBytes() const { return g_files.SinkSize; }

}  // namespace lexiform::bench
