// An in-memory operating system for tests.
//
// FakeOs installs a file-service table whose files are byte vectors. It
// logs every call (which service, which handle, how many bytes) and follows
// a fault plan: fail call k with an error code, fail every call from k on,
// or let write call k take fewer bytes than it was given. Calls are counted
// from 1 over all services, in the order they are made. Only one FakeOs may
// exist at a time; it restores the previous table when destroyed.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "buffile/os_services.h"

namespace lexiform::testing {

enum class OsCall { Open, Create, Read, Write, Seek, Close };

struct OsCallRecord {
  OsCall Call;
  OsHandle Handle;       // 0 for open and create
  std::uint32_t Amount;  // bytes asked for, or the seek offset
  std::uint8_t Method;   // seek method, or the open's access value
  std::string Name;      // open and create
};

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& text);
std::string ToString(const Bytes& bytes);

class FakeOs {
 public:
  FakeOs();
  ~FakeOs();
  FakeOs(const FakeOs&) = delete;
  FakeOs& operator=(const FakeOs&) = delete;

  void SetFile(const std::string& name, const Bytes& content);
  void SetFile(const std::string& name, const std::string& content);
  bool Exists(const std::string& name) const;
  const Bytes& File(const std::string& name) const;
  // Makes `name` behave as a directory: it opens, but reads fail with EISDIR.
  void SetDirectory(const std::string& name);

  // Fault plan; `k` counts calls from 1.
  void FailCall(std::size_t k, Status error);
  void FailFrom(std::size_t k, Status error);
  void ShortWriteAt(std::size_t k, std::uint16_t taken);
  // Fails the n-th call (from 1) of one service.
  void FailNth(OsCall call, std::size_t n, Status error);
  void ClearFaults();

  const std::vector<OsCallRecord>& Calls() const { return calls_; }
  std::size_t CallCount() const { return calls_.size(); }
  std::size_t CountOf(OsCall call) const;
  void ClearCalls() { calls_.clear(); }
  std::size_t OpenHandles() const { return handles_.size(); }
  // The position the fake keeps for an open handle.
  std::uint32_t PositionOf(OsHandle handle) const;

 private:
  struct OpenFile {
    std::string Name;
    std::uint64_t Position = 0;
    bool CanRead = false;
    bool CanWrite = false;
  };

  // Logs the call and says whether the fault plan fails it.
  std::optional<Status> Enter(const OsCallRecord& record);
  OsHandle NewHandle(const std::string& name, bool canRead, bool canWrite);

  static Status DoOpen(const char* name, std::uint8_t access, OsHandle* handle);
  static Status DoCreate(const char* name, OsHandle* handle);
  static Status DoRead(OsHandle handle, void* buffer, std::uint16_t count,
                       std::uint16_t* got);
  static Status DoWrite(OsHandle handle, const void* buffer,
                        std::uint16_t count, std::uint16_t* put);
  static Status DoSeek(OsHandle handle, std::uint8_t method,
                       std::uint32_t offset, std::uint32_t* position);
  static Status DoClose(OsHandle handle);

  std::map<std::string, Bytes> files_;
  std::map<std::string, bool> directories_;
  std::map<OsHandle, OpenFile> handles_;
  std::vector<OsCallRecord> calls_;
  std::map<std::size_t, Status> failAt_;
  std::optional<std::pair<std::size_t, Status>> failFrom_;
  std::map<std::size_t, std::uint16_t> shortAt_;
  std::map<std::pair<OsCall, std::size_t>, Status> failNth_;
  OsFileServices table_;
  OsServicesGuard* guard_ = nullptr;
};

}  // namespace lexiform::testing
