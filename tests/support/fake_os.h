// An in-memory operating system for tests.
//
// FakeOs installs a file-service table whose files are byte vectors. It
// logs every call (which service, which handle, how many bytes) and follows
// a fault plan: fail call k with an error code, fail every call from k on,
// or let write call k take fewer bytes than it was given. Calls are counted
// from 1 over all services, in the order they are made. Only one FakeOs may
// exist at a time; it restores the previous table when destroyed.
//
// Like the POSIX table it publishes the positions of its open handles
// (KnownPositions), unless told to publish none, so that BufTell asks Seek
// and a fault plan can fail those calls. Files have identities (an inode
// number each, on one device), permission bits, and may be symbolic links,
// directories or special files; a file without the owner's write bit
// cannot be opened for writing; positions stop at what 32 bits hold, as
// the POSIX table's do.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "buffile/os_services.h"

namespace lexiform::testing {

enum class OsCall {
  Open, Create, Read, Write, Seek, Close, CreateUnique, SetPermissions,
  Identify, IdentifyPath, ReadLink, Rename, Remove, MayWrite,
  OpenDirectory, OpenAt, CreateUniqueAt, IdentifyAt, RenameAt, RemoveAt, MayWriteAt,
  SetOwner, Sync,
};

struct OsCallRecord {
  OsCall Call;
  OsHandle Handle;       // 0 for calls by name
  std::uint32_t Amount;  // bytes asked for, or the seek offset
  std::uint8_t Method;   // seek method, or the open's access value
  std::string Name;      // calls by name (the first name of a rename)
  bool Failed = false;   // the fault plan failed this call
};

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& text);
std::string ToString(const Bytes& bytes);

// Permission bits of a file the fake creates (0666 less a umask of 022).
inline constexpr std::uint16_t FakeCreatedPermissions = 0644;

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
  // Every name that exists: files, directories, links.
  std::vector<std::string> Names() const;
  // Makes `name` behave as a directory: it opens, but reads fail with EISDIR.
  void SetDirectory(const std::string& name);
  // Makes `name` a symbolic link to `target`.
  void SetLink(const std::string& name, const std::string& target);
  // Makes `name` a file that is not a regular file (a device).
  void SetSpecial(const std::string& name);
  // Makes `name` a character device (a terminal, /dev/null).
  void SetDevice(const std::string& name);
  // Makes `name` a FIFO: written, never repositioned.
  void SetStream(const std::string& name);
  // Owner and group numbers of a file (0 and 0 unless set).
  void SetOwner(const std::string& name, std::uint32_t owner, std::uint32_t group);
  std::pair<std::uint32_t, std::uint32_t> OwnerOf(const std::string& name) const;
  // Whether the fake's process may give files away (as root may).
  void MayChangeOwners(bool may) { mayChangeOwners_ = may; }
  // The handles Sync was called on, in order, by the name they were on.
  const std::vector<std::string>& Synced() const { return synced_; }
  void SetPermissions(const std::string& name, std::uint16_t permissions);
  std::uint16_t PermissionsOf(const std::string& name) const;
  // New names cannot be made in directory `dir` ("" for names without a
  // slash): creating one fails with EACCES.
  void DenyNewNamesIn(const std::string& dir);
  // The bytes of `name` stand at offsets from `base` on: a handle on it
  // starts at `base`, and offsets below it cannot be reached. Lets a test
  // take a file near the end of the 32-bit range without holding it.
  void SetPositionBase(const std::string& name, std::uint64_t base);
  // The same for every file the fake creates from now on.
  void StartNewFilesAt(std::uint64_t base) { newFileBase_ = base; }
  // Makes `handle` an open handle on `name` that was not opened through
  // the services (standard output or standard error).
  void AttachHandle(OsHandle handle, const std::string& name);
  // Publishes no positions: BufTell asks Seek.
  void PublishNoPositions();

  // Fault plan; `k` counts calls from 1.
  void FailCall(std::size_t k, Status error);
  void FailFrom(std::size_t k, Status error);
  void ShortWriteAt(std::size_t k, std::uint16_t taken);
  // Fails the n-th call (from 1) of one service.
  void FailNth(OsCall call, std::size_t n, Status error);
  void ClearFaults();
  // Runs `change` just before the n-th call (from 1) of one service: the
  // world changing under a run.
  void BeforeNth(OsCall call, std::size_t n, std::function<void(FakeOs&)> change);
  // Gives file `from` the name `to`, as another process would.
  void MoveFile(const std::string& from, const std::string& to);

  const std::vector<OsCallRecord>& Calls() const { return calls_; }
  std::size_t CallCount() const { return calls_.size(); }
  std::size_t CountOf(OsCall call) const;
  void ClearCalls() { calls_.clear(); }
  std::size_t OpenHandles() const { return handles_.size(); }
  // The position the fake keeps for an open handle.
  std::uint32_t PositionOf(OsHandle handle) const;

 private:
  struct FakeFile {
    Bytes Data;
    std::uint64_t Inode = 0;
    std::uint16_t Permissions = FakeCreatedPermissions;
    FileType Type = FileType::Regular;
    std::string LinkTarget;
    std::uint64_t Base = 0;
    std::uint32_t Owner = 0;
    std::uint32_t Group = 0;
  };
  struct OpenFile {
    std::string Name;
    std::uint64_t Position = 0;
    bool CanRead = false;
    bool CanWrite = false;
    bool Directory = false;  // a handle of OpenDirectory; Name is its path
  };

  // Logs the call and says whether the fault plan fails it.
  std::optional<Status> Enter(const OsCallRecord& record);
  OsHandle NewHandle(const std::string& name, bool canRead, bool canWrite);
  FakeFile& NewFile(const std::string& name);
  // The name that `name` leads to through symbolic links.
  std::optional<std::string> Resolve(const std::string& name) const;
  bool MayCreate(const std::string& name) const;
  // Whether the file's permissions let it be opened for writing.
  bool Writable(const std::string& name) const;
  void Publish(OsHandle handle);

  static Status DoOpen(const char* name, std::uint8_t access, OsHandle* handle);
  static Status DoCreate(const char* name, OsHandle* handle);
  static Status DoRead(OsHandle handle, void* buffer, std::uint16_t count,
                       std::uint16_t* got);
  static Status DoWrite(OsHandle handle, const void* buffer,
                        std::uint16_t count, std::uint16_t* put);
  static Status DoSeek(OsHandle handle, std::uint8_t method,
                       std::uint32_t offset, std::uint32_t* position);
  static Status DoClose(OsHandle handle);
  static Status DoCreateUnique(char* name, OsHandle* handle);
  static Status DoSetPermissions(OsHandle handle, std::uint16_t permissions);
  static Status DoIdentify(OsHandle handle, FileIdentity* identity);
  static Status DoIdentifyPath(const char* name, bool followLinks,
                               FileIdentity* identity);
  static Status DoReadLink(const char* name, char* buffer, std::uint16_t capacity,
                           std::uint16_t* length);
  static Status DoRename(const char* from, const char* to);
  static Status DoRemove(const char* name);
  static Status DoMayWrite(WritableName name);
  static Status DoOpenDirectory(const char* path, OsHandle* directory);
  static Status DoOpenAt(OsHandle directory, const char* name, std::uint8_t access,
                         OsHandle* handle);
  static Status DoCreateUniqueAt(OsHandle directory, char* name, OsHandle* handle);
  static Status DoIdentifyAt(OsHandle directory, const char* name, FileIdentity* identity);
  static Status DoRenameAt(OsHandle directory, const char* from, const char* to);
  static Status DoRemoveAt(OsHandle directory, const char* name);
  static Status DoMayWriteAt(OsHandle directory, const char* name);
  static Status DoSetOwner(OsHandle handle, std::uint32_t owner, std::uint32_t group);
  static Status DoSync(OsHandle handle);
  // The full name of `name` in the directory of handle `directory`, or
  // nullopt when the handle is no directory.
  std::optional<std::string> InDirectory(OsHandle directory, const char* name) const;
  Status CreateUniqueNamed(char* name, OsHandle* handle);

  std::map<std::string, FakeFile> files_;
  std::map<OsHandle, OpenFile> handles_;
  std::vector<std::string> deniedDirs_;
  std::vector<OsCallRecord> calls_;
  std::map<std::size_t, Status> failAt_;
  std::optional<std::pair<std::size_t, Status>> failFrom_;
  std::map<std::size_t, std::uint16_t> shortAt_;
  std::map<std::pair<OsCall, std::size_t>, Status> failNth_;
  std::map<std::pair<OsCall, std::size_t>, std::function<void(FakeOs&)>> changes_;
  std::uint64_t nextInode_ = 1;
  std::uint64_t newFileBase_ = 0;
  std::uint64_t nextUnique_ = 0;
  std::vector<std::uint64_t> positions_;
  bool mayChangeOwners_ = true;
  std::vector<std::string> synced_;
  OsFileServices table_;
  OsServicesGuard* guard_ = nullptr;
};

}  // namespace lexiform::testing
