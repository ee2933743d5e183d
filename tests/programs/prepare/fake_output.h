// An in-memory table of the output services of lexiform-prepare: files as
// strings by name, a count of every call, and a plan to fail the n-th call
// of any service. Only one may exist at a time.
#pragma once

#include <cerrno>
#include <map>
#include <string>
#include <utility>

#include "programs/prepare/output_services.h"

namespace lexiform::prepare::testing {

enum class OutputCall {
  Identify, IdentifyHandle, CreateNew, OpenExisting, SetPermissions, Write, Sync, Close, Rename,
  Remove,
};
// The array's size comes from its list, so the compiler won't notice a call missing here; a new
// enumerator has to be added by hand for loops over the array to reach it.
inline constexpr OutputCall AllOutputCalls[] = {
    OutputCall::Identify, OutputCall::IdentifyHandle, OutputCall::CreateNew,
    OutputCall::OpenExisting, OutputCall::SetPermissions, OutputCall::Write,
    OutputCall::Sync, OutputCall::Close, OutputCall::Rename, OutputCall::Remove,
};

struct FakeFile {
  std::string Bytes;
  std::uint32_t Permissions = 0644;
  bool Regular = true;
};

// The services are static functions with no object passed to them, so they find their state
// through current_, which the constructor sets and the destructor clears. A call through the table
// therefore needs a living FakeOutput.
class FakeOutput {
 public:
  FakeOutput() { current_ = this; }
  ~FakeOutput() { current_ = nullptr; }
  FakeOutput(const FakeOutput&) = delete;
  FakeOutput& operator=(const FakeOutput&) = delete;

  const OutputServices& Services() const { return kTable; }
  // Calls are counted from 1, separately for each service. FailNth(Write, 2, ENOSPC) lets the
  // first write through, fails the second and lets the third through again. Planning the same call
  // twice keeps the later error.
  void FailNth(OutputCall call, int n, Status error) { faults_[{call, n}] = error; }
  int CountOf(OutputCall call) const {
    auto found = counts_.find(call);
    return found == counts_.end() ? 0 : found->second;
  }
  std::size_t OpenHandles() const { return handles_.size(); }

  std::map<std::string, FakeFile> Files;

 private:
  static FakeOutput& Me() { return *current_; }
  // Counts the call; the planned failure, or 0.
  Status Enter(OutputCall call) {
    // The count goes up before the plan is looked up, so a call that fails is counted too.
    const int n = ++counts_[call];
    auto fault = faults_.find({call, n});
    return fault == faults_.end() ? 0 : fault->second;
  }
  static Status Fill(const std::string& name, FileIdentity* identity) {
    auto found = Me().Files.find(name);
    if (found == Me().Files.end()) return ENOENT;
    identity->Device = 1;
    // The inode is derived from the name alone: asking twice about one path gives the same
    // identity, while a renamed file takes on the identity of its new name.
    identity->Inode = std::hash<std::string>()(name);
    identity->Permissions = found->second.Permissions;
    identity->Regular = found->second.Regular;
    identity->Directory = false;
    return 0;
  }
  static Status Identify(const char* path, FileIdentity* identity) {
    if (Status s = Me().Enter(OutputCall::Identify)) return s;
    return Fill(path, identity);
  }
  static Status IdentifyHandle(OutputHandle, FileIdentity*) {
    if (Status s = Me().Enter(OutputCall::IdentifyHandle)) return s;
    return EBADF;
  }
  static Status Open(const std::string& name, OutputHandle* handle) {
    // Handle numbers only go up, so a closed handle is never given out again for another file.
    const int h = Me().nextHandle_++;
    Me().handles_[h] = name;
    *handle = h;
    return 0;
  }
  static Status CreateNew(const char* path, OutputHandle* handle) {
    if (Status s = Me().Enter(OutputCall::CreateNew)) return s;
    // An existing file is refused and keeps its bytes and permissions.
    if (Me().Files.count(path) != 0) return EEXIST;
    Me().Files[path] = FakeFile{};
    return Open(path, handle);
  }
  static Status OpenExisting(const char* path, OutputHandle* handle) {
    if (Status s = Me().Enter(OutputCall::OpenExisting)) return s;
    if (Me().Files.count(path) == 0) return ENOENT;
    return Open(path, handle);
  }
  static Status SetPermissions(OutputHandle handle, std::uint32_t permissions) {
    if (Status s = Me().Enter(OutputCall::SetPermissions)) return s;
    // at() throws std::out_of_range for a handle that is not open, so using one after Close shows
    // up at once.
    Me().Files[Me().handles_.at(handle)].Permissions = permissions;
    return 0;
  }
  static Status Write(OutputHandle handle, const void* bytes, std::size_t count) {
    if (Status s = Me().Enter(OutputCall::Write)) return s;
    // A planned failure returns before this line, so a failed write adds no bytes at all; there
    // are no partial writes.
    Me().Files[Me().handles_.at(handle)].Bytes.append(static_cast<const char*>(bytes), count);
    return 0;
  }
  static Status Sync(OutputHandle) { return Me().Enter(OutputCall::Sync); }
  static Status Close(OutputHandle handle) {
    // The handle is released before the plan is asked, so a Close that reports an error still
    // lowers OpenHandles().
    Me().handles_.erase(handle);
    return Me().Enter(OutputCall::Close);
  }
  static Status Rename(const char* from, const char* to) {
    if (Status s = Me().Enter(OutputCall::Rename)) return s;
    auto found = Me().Files.find(from);
    if (found == Me().Files.end()) return ENOENT;
    // The file is taken out and its old entry erased before the new one is set, so renaming a file
    // to its own name keeps it. A file already at the target is replaced.
    FakeFile moved = std::move(found->second);
    Me().Files.erase(found);
    Me().Files[to] = std::move(moved);
    return 0;
  }
  static Status Remove(const char* path) {
    if (Status s = Me().Enter(OutputCall::Remove)) return s;
    return Me().Files.erase(path) == 1 ? 0 : ENOENT;
  }

  // The order must match the fields of OutputServices. CreateNew and OpenExisting have the same
  // signature, so swapping them would still compile.
  static constexpr OutputServices kTable = {Identify, IdentifyHandle, CreateNew, OpenExisting,
                                            SetPermissions, Write, Sync, Close, Rename, Remove};
  static inline FakeOutput* current_ = nullptr;

  std::map<OutputCall, int> counts_;
  std::map<std::pair<OutputCall, int>, Status> faults_;
  // A handle stands for a name, and Rename and Remove leave this map alone, so work through a
  // handle belongs before its file is moved or removed.
  std::map<int, std::string> handles_;
  int nextHandle_ = 3;
};

}  // namespace lexiform::prepare::testing
