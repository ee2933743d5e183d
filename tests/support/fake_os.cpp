/*
 * Implements the service table over two maps: names to files, and handles to open files. The
 * table's functions are static and reach the one live FakeOs through a global pointer; each first
 * passes through Enter, which logs the call and may fail it before anything changes. Handles refer
 * to a file by its name and not by its entry, so a rename has to correct them, and a removed file
 * leaves them pointing at nothing. A changed file position must be published again, as readers of
 * the published array see only what Publish writes there. Failures come back as errno values,
 * while misuse by a test throws.
 */
#include "tests/support/fake_os.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace lexiform::testing {

namespace {
// The services get no object argument, so this is their only way to the fake. It is set from
// construction to destruction.
FakeOs* g_active = nullptr;
// Numbers below this are not handed out by the fake, which leaves 1 and 2 free for AttachHandle.
constexpr OsHandle kFirstHandle = 3;
// Handles the fake hands out stay below this; the positions it publishes
// are indexed by them.
constexpr std::size_t kHandleRoom = 256;
// 4294967295, the highest position that fits the 32-bit results of the services.
constexpr std::uint64_t kMaxPosition = 0xFFFFFFFFull;
constexpr std::uint64_t kFakeDevice = 1;
// The permission bit that lets the fake's one user write a file.
constexpr std::uint16_t kOwnerWrite = 0200;
// Links followed before a name is taken as a loop.
constexpr int kMaxLinks = 40;

// "out/a.txt" gives "out"; a name without a slash gives the empty string, the same spelling
// DenyNewNamesIn takes for it.
std::string DirectoryOf(const std::string& name) {
  std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash);
}
}  // namespace

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }
std::string ToString(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

FakeOs::FakeOs()
    : positions_(kHandleRoom, 0),
      table_{.Open = DoOpen,
             .Create = DoCreate,
             .Read = DoRead,
             .Write = DoWrite,
             .Seek = DoSeek,
             .Close = DoClose,
             .CreateUnique = DoCreateUnique,
             .SetPermissions = DoSetPermissions,
             .Identify = DoIdentify,
             .IdentifyPath = DoIdentifyPath,
             .ReadLink = DoReadLink,
             .Rename = DoRename,
             .Remove = DoRemove,
             .MayWrite = DoMayWrite,
             .KnownPositions = nullptr,
             .OpenDirectory = DoOpenDirectory,
             .OpenAt = DoOpenAt,
             .CreateUniqueAt = DoCreateUniqueAt,
             .IdentifyAt = DoIdentifyAt,
             .RenameAt = DoRenameAt,
             .RemoveAt = DoRemoveAt,
             .MayWriteAt = DoMayWriteAt,
             .SetOwner = DoSetOwner,
             .Sync = DoSync} {
  // Thrown before g_active is touched. The destructor does not run for a constructor that throws,
  // so the first fake stays in place.
  if (g_active != nullptr) throw std::logic_error("one FakeOs at a time");
  // The array gets its full size in the initializer list and is not resized later, so this pointer
  // stays good for the life of the object. The table is complete before the guard installs it.
  table_.KnownPositions = positions_.data();
  g_active = this;
  guard_ = new OsServicesGuard(table_);
}

FakeOs::~FakeOs() {
  // The guard goes first, so that the table is out of use before g_active becomes null; the
  // services dereference that pointer without a check.
  delete guard_;
  g_active = nullptr;
}

// Any entry already under `name` is reset to defaults and gets a new inode, so it counts as a
// different file. Inodes start at 1, which leaves 0 for DoIdentify to report when a handle's name
// is gone.
FakeOs::FakeFile& FakeOs::NewFile(const std::string& name) {
  FakeFile& file = files_[name];
  file = FakeFile{};
  file.Inode = nextInode_++;
  return file;
}

// A regular file keeps its inode, permissions, owner and base, and only its bytes change. A name
// of another type, such as a link, is replaced by a new regular file; the link is not followed.
void FakeOs::SetFile(const std::string& name, const Bytes& content) {
  auto it = files_.find(name);
  FakeFile& file = it != files_.end() && it->second.Type == FileType::Regular
                       ? it->second
                       : NewFile(name);
  file.Data = content;
}
void FakeOs::SetFile(const std::string& name, const std::string& content) {
  SetFile(name, ToBytes(content));
}
bool FakeOs::Exists(const std::string& name) const {
  return files_.count(name) != 0;
}
// The reference points into the map, so it is good only until the file is removed or renamed. Copy
// the bytes to compare them across such a change.
const Bytes& FakeOs::File(const std::string& name) const {
  auto it = files_.find(name);
  if (it == files_.end()) throw std::out_of_range("no fake file " + name);
  return it->second.Data;
}
std::vector<std::string> FakeOs::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : files_) names.push_back(entry.first);
  return names;
}
void FakeOs::SetDirectory(const std::string& name) {
  NewFile(name).Type = FileType::Directory;
}
void FakeOs::SetLink(const std::string& name, const std::string& target) {
  FakeFile& file = NewFile(name);
  file.Type = FileType::SymbolicLink;
  file.LinkTarget = target;
  file.Permissions = 0777;
}
void FakeOs::SetSpecial(const std::string& name) {
  NewFile(name).Type = FileType::Other;
}
void FakeOs::SetDevice(const std::string& name) {
  NewFile(name).Type = FileType::CharacterDevice;
}
void FakeOs::SetStream(const std::string& name) { NewFile(name).Type = FileType::Stream; }
// The file must exist already: `at` throws std::out_of_range for an unknown name, here and in the
// other accessors that use it.
void FakeOs::SetOwner(const std::string& name, std::uint32_t owner, std::uint32_t group) {
  files_.at(name).Owner = owner;
  files_.at(name).Group = group;
}
std::pair<std::uint32_t, std::uint32_t> FakeOs::OwnerOf(const std::string& name) const {
  const FakeFile& file = files_.at(name);
  return {file.Owner, file.Group};
}
void FakeOs::SetPermissions(const std::string& name, std::uint16_t permissions) {
  files_.at(name).Permissions = permissions;
}
std::uint16_t FakeOs::PermissionsOf(const std::string& name) const {
  return files_.at(name).Permissions;
}
void FakeOs::DenyNewNamesIn(const std::string& dir) { deniedDirs_.push_back(dir); }
// Handles copy the base as their start when they are made, so set it before the file is opened or
// attached.
void FakeOs::SetPositionBase(const std::string& name, std::uint64_t base) {
  files_.at(name).Base = base;
}
// The handle can be written but not read, and starts at the file's base. An entry already under
// this number is replaced.
void FakeOs::AttachHandle(OsHandle handle, const std::string& name) {
  handles_[handle] = OpenFile{name, files_.at(name).Base, false, true};
  Publish(handle);
}
void FakeOs::PublishNoPositions() { table_.KnownPositions = nullptr; }

// `k` is compared with the length of the log, so ClearCalls starts the numbering again at 1 while
// the plan stays.
void FakeOs::FailCall(std::size_t k, Status error) { failAt_[k] = error; }
void FakeOs::FailFrom(std::size_t k, Status error) { failFrom_ = {k, error}; }
void FakeOs::ShortWriteAt(std::size_t k, std::uint16_t taken) {
  shortAt_[k] = taken;
}
void FakeOs::FailNth(OsCall call, std::size_t n, Status error) {
  failNth_[{call, n}] = error;
}
// Changes planned with BeforeNth are not faults and stay in force.
void FakeOs::ClearFaults() {
  failAt_.clear();
  failFrom_.reset();
  shortAt_.clear();
  failNth_.clear();
}

void FakeOs::BeforeNth(OsCall call, std::size_t n, std::function<void(FakeOs&)> change) {
  changes_[{call, n}] = std::move(change);
}

// Nothing is logged, and open handles keep the old name, unlike after DoRename. Reading through
// such a handle gives EIO until a file stands under the old name again.
void FakeOs::MoveFile(const std::string& from, const std::string& to) {
  FakeFile moved = std::move(files_.at(from));
  files_.erase(from);
  files_[to] = std::move(moved);
}

std::size_t FakeOs::CountOf(OsCall call) const {
  std::size_t n = 0;
  for (const auto& record : calls_) n += record.Call == call ? 1 : 0;
  return n;
}

std::uint32_t FakeOs::PositionOf(OsHandle handle) const {
  return static_cast<std::uint32_t>(handles_.at(handle).Position);
}

// The plans are tried in order: the exact call number, then the range, then the count by service.
// With FailCall(3, EIO) and FailFrom(2, ENOSPC), call 2 gives ENOSPC, call 3 EIO and call 4
// ENOSPC. An empty result means the service goes on with its work.
std::optional<Status> FakeOs::Enter(const OsCallRecord& record) {
  if (!changes_.empty()) {
    // This call is not in the log yet, hence the + 1. The change runs before the service looks at
    // any file, so the service sees the world as the change left it.
    auto change = changes_.find({record.Call, CountOf(record.Call) + 1});
    if (change != changes_.end()) change->second(*this);
  }
  // Logged before the fault is chosen, so failed calls count too and `k` is the number of this
  // very call. DoWrite relies on the same count for short writes.
  calls_.push_back(record);
  std::size_t k = calls_.size();
  std::optional<Status> fault;
  if (auto at = failAt_.find(k); at != failAt_.end()) {
    fault = at->second;
  } else if (failFrom_ && k >= failFrom_->first) {
    fault = failFrom_->second;
  } else if (!failNth_.empty()) {
    // Counting the calls of one service walks the whole log, so it is done
    // only when some fault is planned by service: a long sweep stays linear.
    if (auto nth = failNth_.find({record.Call, CountOf(record.Call)});
        nth != failNth_.end()) {
      fault = nth->second;
    }
  }
  calls_.back().Failed = fault.has_value();
  return fault;
}

// The array holds the position plus one, so that 0 can mean that no position is known: an open
// handle at 0 is published as 1, one at 10 as 11, and a closed one as 0. Handles outside the array
// are left out.
void FakeOs::Publish(OsHandle handle) {
  if (handle >= kHandleRoom) return;
  auto it = handles_.find(handle);
  positions_.at(handle) = it == handles_.end() ? 0 : it->second.Position + 1;
}

// Takes the lowest free number, so a closed handle's number is used again. The file must already
// be in the map with its base set, since the new handle starts there.
OsHandle FakeOs::NewHandle(const std::string& name, bool canRead,
                           bool canWrite) {
  OsHandle handle = kFirstHandle;
  while (handles_.count(handle) != 0) ++handle;
  // Handles 3 to 255 can be handed out, 253 at once; a further one would have no slot in the
  // published array.
  if (handle >= kHandleRoom) throw std::logic_error("too many fake handles");
  handles_[handle] = OpenFile{name, files_.at(name).Base, canRead, canWrite};
  Publish(handle);
  return handle;
}

// Returns the last name reached even if nothing exists there, which lets DoCreate make the missing
// target of a link. The lookup takes whole names, so a link standing for a directory inside a path
// is not followed. A chain of 39 links resolves; at 40 the loop ends and the callers report ELOOP.
std::optional<std::string> FakeOs::Resolve(const std::string& name) const {
  std::string at = name;
  for (int i = 0; i < kMaxLinks; ++i) {
    auto it = files_.find(at);
    if (it == files_.end() || it->second.Type != FileType::SymbolicLink) return at;
    const std::string& target = it->second.LinkTarget;
    std::string dir = DirectoryOf(at);
    // A relative target counts from the directory of the link: "a/l" with target "b" leads to
    // "a/b", and with "/b" to "/b". The parts are joined as text.
    at = target[0] == '/' || dir.empty() ? target : dir + "/" + target;
  }
  return std::nullopt;
}

// Callers check that the file exists first, as `at` would throw. 0644 passes, 0444 does not.
bool FakeOs::Writable(const std::string& name) const {
  return (files_.at(name).Permissions & kOwnerWrite) != 0;
}

// Only the directory directly above the name counts: denying "out" does not deny "out/sub".
bool FakeOs::MayCreate(const std::string& name) const {
  return std::find(deniedDirs_.begin(), deniedDirs_.end(), DirectoryOf(name)) ==
         deniedDirs_.end();
}

// The handle is put on the resolved name, so it belongs to the link's target and not to the link.
// A missing file is reported before a bad access value or a lack of permission.
Status FakeOs::DoOpen(const char* name, std::uint8_t access, OsHandle* handle) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::Open, 0, 0, access, name})) return *fault;
  auto resolved = os.Resolve(name);
  if (!resolved) return ELOOP;
  if (os.files_.count(*resolved) == 0) return ENOENT;
  // Bits outside the mask are ignored here, though the log keeps the whole access value.
  std::uint8_t mode = access & AccessMask;
  if (mode > AccessReadWrite) return EINVAL;
  if (mode != AccessRead && !os.Writable(*resolved)) return EACCES;
  *handle = os.NewHandle(*resolved, mode != AccessWrite, mode != AccessRead);
  return 0;
}

// An existing file is emptied but keeps its inode, permissions and base; a new one gets the base
// set by StartNewFilesAt. The handle can read as well as write.
Status FakeOs::DoCreate(const char* name, OsHandle* handle) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::Create, 0, 0, 0, name})) return *fault;
  if (name[0] == '\0') return ENOENT;
  auto resolved = os.Resolve(name);
  if (!resolved) return ELOOP;
  auto it = os.files_.find(*resolved);
  if (it == os.files_.end()) {
    if (!os.MayCreate(*resolved)) return EACCES;
    // The base has to be set before NewHandle runs, which copies it as the starting position.
    os.NewFile(*resolved).Base = os.newFileBase_;
  } else if (it->second.Type == FileType::Directory) {
    return EISDIR;
  } else if (!os.Writable(*resolved)) {
    return EACCES;
  } else {
    // Other handles on this file lose the bytes too but keep their positions, so they may now
    // stand past its end.
    it->second.Data.clear();
  }
  *handle = os.NewHandle(*resolved, true, true);
  return 0;
}

Status FakeOs::DoCreateUnique(char* name, OsHandle* handle) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::CreateUnique, 0, 0, 0, name})) return *fault;
  return os.CreateUniqueNamed(name, handle);
}

// `name` must end with the mark, which is overwritten in place by digits, so the length of the
// name does not change. The caller's buffer must therefore be writable.
Status FakeOs::CreateUniqueNamed(char* name, OsHandle* handle) {
  FakeOs& os = *this;
  constexpr std::size_t kMark = sizeof UniqueNameMark - 1;
  std::size_t length = std::strlen(name);
  if (length < kMark || std::strcmp(name + length - kMark, UniqueNameMark) != 0) {
    return EINVAL;
  }
  std::string taken;
  // The counter moves on with each try, so a taken name leads to the next number. It runs over the
  // whole fake, not per directory: the first name made ends in 000000, the next in 000001 even
  // elsewhere.
  do {
    char digits[kMark + 1];
    std::snprintf(digits, sizeof digits, "%06llu",
                  static_cast<unsigned long long>(os.nextUnique_++ % 1000000));
    std::memcpy(name + length - kMark, digits, kMark);
    taken = name;
  } while (os.files_.count(taken) != 0);
  if (!os.MayCreate(taken)) return EACCES;
  os.NewFile(taken).Base = os.newFileBase_;
  *handle = os.NewHandle(taken, true, true);
  return 0;
}

// Handles already open are not affected: DoWrite looks at what the handle was opened for, not at
// these bits.
Status FakeOs::DoSetPermissions(OsHandle handle, std::uint16_t permissions) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::SetPermissions, handle, permissions, 0, {}})) {
    return *fault;
  }
  auto it = os.handles_.find(handle);
  if (it == os.handles_.end()) return EBADF;
  // Keeps the nine access bits with the set-user-ID, set-group-ID and sticky bits, and drops the
  // rest.
  os.files_.at(it->second.Name).Permissions = permissions & 07777;
  return 0;
}

namespace {
// Clears the whole record first, so owner, group and size must be filled in after this call; set
// earlier, they would be lost.
void Describe(std::uint64_t inode, FileType type, std::uint16_t permissions,
              FileIdentity* identity) {
  *identity = FileIdentity{};
  identity->Device = kFakeDevice;
  identity->Inode = inode;
  identity->Type = type;
  identity->Permissions = permissions;
}
}  // namespace

Status FakeOs::DoIdentify(OsHandle handle, FileIdentity* identity) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::Identify, handle, 0, 0, {}})) return *fault;
  auto it = os.handles_.find(handle);
  if (it == os.handles_.end()) return EBADF;
  auto file = os.files_.find(it->second.Name);
  // An open file whose name has gone keeps an identity no name has.
  if (file == os.files_.end()) {
    Describe(0, FileType::Regular, 0, identity);
    return 0;
  }
  Describe(file->second.Inode, file->second.Type, file->second.Permissions, identity);
  identity->Owner = file->second.Owner;
  identity->Group = file->second.Group;
  identity->Size = file->second.Data.size();
  return 0;
}

// Without `followLinks` a link is described itself; with it, its target is. A link to a missing
// name is thus found in the first case and gives ENOENT in the second.
Status FakeOs::DoIdentifyPath(const char* name, bool followLinks,
                              FileIdentity* identity) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::IdentifyPath, 0, 0, followLinks, name})) {
    return *fault;
  }
  std::optional<std::string> at = name;
  if (followLinks) at = os.Resolve(name);
  if (!at) return ELOOP;
  auto it = os.files_.find(*at);
  if (it == os.files_.end()) return ENOENT;
  Describe(it->second.Inode, it->second.Type, it->second.Permissions, identity);
  identity->Owner = it->second.Owner;
  identity->Group = it->second.Group;
  identity->Size = it->second.Data.size();
  return 0;
}

// No terminating zero is written, but room for one is required: a target of 10 characters needs a
// capacity of at least 11. The caller must go by `length`.
Status FakeOs::DoReadLink(const char* name, char* buffer, std::uint16_t capacity,
                          std::uint16_t* length) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::ReadLink, 0, capacity, 0, name})) return *fault;
  auto it = os.files_.find(name);
  if (it == os.files_.end()) return ENOENT;
  if (it->second.Type != FileType::SymbolicLink) return EINVAL;
  const std::string& target = it->second.LinkTarget;
  if (target.size() >= capacity) return ENAMETOOLONG;
  std::memcpy(buffer, target.data(), target.size());
  *length = static_cast<std::uint16_t>(target.size());
  return 0;
}

// Answers by name, without making a handle, whether the file behind any links has the owner's
// write bit.
Status FakeOs::DoMayWrite(WritableName writable) {
  const char* name = writable.Name;
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::MayWrite, 0, 0, 0, name})) return *fault;
  auto resolved = os.Resolve(name);
  if (!resolved) return ELOOP;
  if (os.files_.count(*resolved) == 0) return ENOENT;
  return os.Writable(*resolved) ? 0 : EACCES;
}

// Both names are taken as they stand, so a link is renamed or replaced itself. A file already at
// `to` is replaced whatever its permissions; the denied directories matter only when `to` is a new
// name.
Status FakeOs::DoRename(const char* from, const char* to) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::Rename, 0, 0, 0, from})) return *fault;
  auto source = os.files_.find(from);
  if (source == os.files_.end()) return ENOENT;
  auto target = os.files_.find(to);
  if (target != os.files_.end() && target->second.Type == FileType::Directory) {
    return EISDIR;
  }
  if (target == os.files_.end() && !os.MayCreate(to)) return EACCES;
  // The content is taken out and the old entry erased before the new one is written. If `from`
  // equals `to`, erasing last would delete the file.
  FakeFile moved = std::move(source->second);
  os.files_.erase(source);
  os.files_[to] = std::move(moved);
  // Open handles follow the file to its new name.
  for (auto& entry : os.handles_) {
    if (entry.second.Name == from) entry.second.Name = to;
  }
  return 0;
}

// Removes a link and not its target. Handles on the file stay open, but reads, writes and seeks on
// them then give EIO.
Status FakeOs::DoRemove(const char* name) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::Remove, 0, 0, 0, name})) return *fault;
  auto it = os.files_.find(name);
  if (it == os.files_.end()) return ENOENT;
  if (it->second.Type == FileType::Directory) return EISDIR;
  os.files_.erase(it);
  return 0;
}

Status FakeOs::DoRead(OsHandle handle, void* buffer, std::uint16_t count,
                      std::uint16_t* got) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::Read, handle, count, 0, {}})) return *fault;
  auto it = os.handles_.find(handle);
  if (it == os.handles_.end() || !it->second.CanRead) return EBADF;
  auto file = os.files_.find(it->second.Name);
  if (file == os.files_.end()) return EIO;
  if (file->second.Type == FileType::Directory) return EISDIR;
  const Bytes& data = file->second.Data;
  // Positions include the base, the byte vector does not. With base 1000, position 1004 and 10
  // bytes held, `at` is 4; a request for 20 bytes gets 6 and leaves the position at 1010.
  std::uint64_t at = it->second.Position - file->second.Base;
  std::size_t n = 0;
  // At or past the end nothing is copied, and the call succeeds with a count of 0, which is how a
  // reader learns of the end.
  if (at < data.size()) {
    n = std::min<std::size_t>(count, data.size() - at);
    std::memcpy(buffer, data.data() + at, n);
  }
  it->second.Position += n;
  os.Publish(handle);
  // Tested after the move: on EOVERFLOW the bytes are copied and the position has advanced, but
  // `got` is not set. Reading 5 bytes from 4294967290 still passes, 6 do not.
  if (it->second.Position > kMaxPosition) return EOVERFLOW;
  *got = static_cast<std::uint16_t>(n);
  return 0;
}

Status FakeOs::DoWrite(OsHandle handle, const void* buffer,
                       std::uint16_t count, std::uint16_t* put) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::Write, handle, count, 0, {}})) return *fault;
  auto it = os.handles_.find(handle);
  if (it == os.handles_.end() || !it->second.CanWrite) return EBADF;
  // Tested with the full count before anything moves, so a refused write leaves the file and
  // position alone, even if a short write was planned for it.
  if (it->second.Position + count > kMaxPosition) return EOVERFLOW;
  std::uint16_t taken = count;
  // Enter has just logged this call, so the log's length is its number over all services. A short
  // write planned for a number that turns out to be another service has no effect.
  if (auto s = os.shortAt_.find(os.calls_.size()); s != os.shortAt_.end()) {
    taken = std::min(taken, s->second);
  }
  auto file = os.files_.find(it->second.Name);
  if (file == os.files_.end()) return EIO;
  Bytes& data = file->second.Data;
  std::uint64_t at = it->second.Position - file->second.Base;
  // A write past the end fills the gap with zeros. With base 0, 3 bytes held and position 5,
  // writing 2 bytes makes the file 7 long, with bytes 3 and 4 zero.
  if (data.size() < at + taken) data.resize(at + taken);
  if (taken != 0) std::memcpy(data.data() + at, buffer, taken);
  it->second.Position += taken;
  os.Publish(handle);
  *put = taken;
  return 0;
}

Status FakeOs::DoSeek(OsHandle handle, std::uint8_t method,
                      std::uint32_t offset, std::uint32_t* position) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::Seek, handle, offset, method, {}})) {
    return *fault;
  }
  auto it = os.handles_.find(handle);
  if (it == os.handles_.end()) return EBADF;
  auto file = os.files_.find(it->second.Name);
  if (file == os.files_.end()) return EIO;
  std::int64_t base = 0;
  // Read as signed for moves from the current position or the end, and replaced by the unsigned
  // value for moves from the start. 0xFFFFFFFE is thus 2 back in the first two cases and
  // 4294967294 in the last.
  std::int64_t distance = static_cast<std::int32_t>(offset);
  switch (method) {
    case SeekFromStart: distance = offset; break;
    case SeekFromCurrent:
      base = static_cast<std::int64_t>(it->second.Position);
      break;
    case SeekFromEnd:
      base = static_cast<std::int64_t>(file->second.Base + file->second.Data.size());
      break;
    default: return EINVAL;
  }
  std::int64_t target = base + distance;
  // A target below the base leaves the position as it was. One past the end of the data is
  // allowed; a later write fills the gap.
  if (target < static_cast<std::int64_t>(file->second.Base)) return EINVAL;
  it->second.Position = static_cast<std::uint64_t>(target);
  os.Publish(handle);
  // As in DoRead, the handle has already moved when this fails, and the new position is published
  // though `position` is not set.
  if (target > static_cast<std::int64_t>(kMaxPosition)) return EOVERFLOW;
  *position = static_cast<std::uint32_t>(target);
  return 0;
}

// A planned fault returns before the erase, so the handle stays open and still counts in
// OpenHandles.
Status FakeOs::DoClose(OsHandle handle) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::Close, handle, 0, 0, {}})) return *fault;
  if (os.handles_.erase(handle) == 0) return EBADF;
  // With the entry gone this writes 0, so the closed handle no longer shows a position.
  os.Publish(handle);
  return 0;
}

// Joins names as text: "out" and "a" give "out/a", "/" and "a" give "/a", and an empty directory
// name gives "a" alone. An ordinary file handle is refused, which callers report as EBADF.
std::optional<std::string> FakeOs::InDirectory(OsHandle directory, const char* name) const {
  auto it = handles_.find(directory);
  if (it == handles_.end() || !it->second.Directory) return std::nullopt;
  const std::string& dir = it->second.Name;
  if (dir.empty()) return std::string(name);
  return dir == "/" ? "/" + std::string(name) : dir + "/" + name;
}

// A directory need not have been set up: a path with no entry opens as well, and only an entry of
// another type, a link included, gives ENOTDIR. Trailing slashes go, so "out//" becomes "out"
// while "/" stays.
Status FakeOs::DoOpenDirectory(const char* path, OsHandle* directory) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::OpenDirectory, 0, 0, 0, path})) return *fault;
  std::string dir = path;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  auto file = os.files_.find(dir);
  if (file != os.files_.end() && file->second.Type != FileType::Directory) return ENOTDIR;
  OsHandle handle = kFirstHandle;
  while (os.handles_.count(handle) != 0) ++handle;
  if (handle >= kHandleRoom) throw std::logic_error("too many fake handles");
  // Both access flags stay false, so DoRead and DoWrite answer EBADF. The handle has no position
  // of use and is not published.
  OpenFile open;
  open.Name = dir;
  open.Directory = true;
  os.handles_[handle] = open;
  *directory = handle;
  return 0;
}

Status FakeOs::DoOpenAt(OsHandle directory, const char* name, std::uint8_t access,
                        OsHandle* handle) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::OpenAt, directory, 0, access, name})) return *fault;
  auto full = os.InDirectory(directory, name);
  if (!full) return EBADF;
  auto it = os.files_.find(*full);
  if (it == os.files_.end()) return ENOENT;
  // Unlike DoOpen, this refuses a link as the last part of the name instead of following it.
  if (it->second.Type == FileType::SymbolicLink) return ELOOP;
  std::uint8_t mode = access & AccessMask;
  if (mode > AccessReadWrite) return EINVAL;
  if (mode != AccessRead && !os.Writable(*full)) return EACCES;
  *handle = os.NewHandle(*full, mode != AccessWrite, mode != AccessRead);
  return 0;
}

Status FakeOs::DoCreateUniqueAt(OsHandle directory, char* name, OsHandle* handle) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::CreateUniqueAt, directory, 0, 0, name})) return *fault;
  auto full = os.InDirectory(directory, name);
  if (!full) return EBADF;
  // A writable copy of the full name is needed because the digits are written in place. `name`
  // itself changes only if the file is made.
  std::vector<char> whole(full->begin(), full->end());
  whole.push_back('\0');
  Status status = os.CreateUniqueNamed(whole.data(), handle);
  if (status != 0) return status;
  // The unique characters are the last of both names.
  const std::size_t length = std::strlen(name);
  // For "out" and a name of 9 characters, `whole` holds 14 with its zero, so the copy starts at 14
  // - 1 - 9 = 4, just after "out/".
  std::memcpy(name, whole.data() + whole.size() - 1 - length, length);
  return 0;
}

// Links are not followed, as in DoIdentifyPath without `followLinks`.
Status FakeOs::DoIdentifyAt(OsHandle directory, const char* name, FileIdentity* identity) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::IdentifyAt, directory, 0, 0, name})) return *fault;
  auto full = os.InDirectory(directory, name);
  if (!full) return EBADF;
  auto it = os.files_.find(*full);
  if (it == os.files_.end()) return ENOENT;
  Describe(it->second.Inode, it->second.Type, it->second.Permissions, identity);
  identity->Owner = it->second.Owner;
  identity->Group = it->second.Group;
  identity->Size = it->second.Data.size();
  return 0;
}

// Both names lie in the same directory, and the log keeps only `from`. As in DoRename, the old
// entry is erased before the new one is written, so equal names do no harm.
Status FakeOs::DoRenameAt(OsHandle directory, const char* from, const char* to) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::RenameAt, directory, 0, 0, from})) return *fault;
  auto source = os.InDirectory(directory, from);
  auto target = os.InDirectory(directory, to);
  if (!source || !target) return EBADF;
  auto it = os.files_.find(*source);
  if (it == os.files_.end()) return ENOENT;
  auto there = os.files_.find(*target);
  if (there != os.files_.end() && there->second.Type == FileType::Directory) return EISDIR;
  FakeFile moved = std::move(it->second);
  os.files_.erase(it);
  os.files_[*target] = std::move(moved);
  for (auto& entry : os.handles_) {
    // File handles hold full names, so they are compared with the joined name. Directory handles
    // keep their path.
    if (!entry.second.Directory && entry.second.Name == *source) entry.second.Name = *target;
  }
  return 0;
}

Status FakeOs::DoRemoveAt(OsHandle directory, const char* name) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::RemoveAt, directory, 0, 0, name})) return *fault;
  auto full = os.InDirectory(directory, name);
  if (!full) return EBADF;
  auto it = os.files_.find(*full);
  if (it == os.files_.end()) return ENOENT;
  if (it->second.Type == FileType::Directory) return EISDIR;
  os.files_.erase(it);
  return 0;
}

Status FakeOs::DoMayWriteAt(OsHandle directory, const char* name) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::MayWriteAt, directory, 0, 0, name})) return *fault;
  auto full = os.InDirectory(directory, name);
  if (!full) return EBADF;
  if (os.files_.count(*full) == 0) return ENOENT;
  return os.Writable(*full) ? 0 : EACCES;
}

Status FakeOs::DoSetOwner(OsHandle handle, std::uint32_t owner, std::uint32_t group) {
  FakeOs& os = *g_active;
  // The log holds the new owner as the amount; the group is not recorded.
  if (auto fault = os.Enter({OsCall::SetOwner, handle, owner, 0, {}})) return *fault;
  auto it = os.handles_.find(handle);
  if (it == os.handles_.end() || it->second.Directory) return EBADF;
  // Refused even if the numbers would not change.
  if (!os.mayChangeOwners_) return EPERM;
  FakeFile& file = os.files_.at(it->second.Name);
  file.Owner = owner;
  file.Group = group;
  return 0;
}

Status FakeOs::DoSync(OsHandle handle) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::Sync, handle, 0, 0, {}})) return *fault;
  auto it = os.handles_.find(handle);
  if (it == os.handles_.end()) return EBADF;
  // Keeps the name at the time of the call, so a later rename does not alter the record. Directory
  // handles are accepted and leave their path; failed calls leave nothing.
  os.synced_.push_back(it->second.Name);
  return 0;
}

}  // namespace lexiform::testing
