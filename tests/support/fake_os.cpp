#include "tests/support/fake_os.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace lexiform::testing {

namespace {
FakeOs* g_active = nullptr;
constexpr OsHandle kFirstHandle = 3;
}  // namespace

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }
std::string ToString(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

FakeOs::FakeOs()
    : table_{DoOpen, DoCreate, DoRead, DoWrite, DoSeek, DoClose, nullptr} {
  if (g_active != nullptr) throw std::logic_error("one FakeOs at a time");
  g_active = this;
  guard_ = new OsServicesGuard(table_);
}

FakeOs::~FakeOs() {
  delete guard_;
  g_active = nullptr;
}

void FakeOs::SetFile(const std::string& name, const Bytes& content) {
  files_[name] = content;
}
void FakeOs::SetFile(const std::string& name, const std::string& content) {
  files_[name] = ToBytes(content);
}
bool FakeOs::Exists(const std::string& name) const {
  return files_.count(name) != 0;
}
const Bytes& FakeOs::File(const std::string& name) const {
  auto it = files_.find(name);
  if (it == files_.end()) throw std::out_of_range("no fake file " + name);
  return it->second;
}
void FakeOs::SetDirectory(const std::string& name) {
  files_[name];
  directories_[name] = true;
}

void FakeOs::FailCall(std::size_t k, Status error) { failAt_[k] = error; }
void FakeOs::FailFrom(std::size_t k, Status error) { failFrom_ = {k, error}; }
void FakeOs::ShortWriteAt(std::size_t k, std::uint16_t taken) {
  shortAt_[k] = taken;
}
void FakeOs::FailNth(OsCall call, std::size_t n, Status error) {
  failNth_[{call, n}] = error;
}
void FakeOs::ClearFaults() {
  failAt_.clear();
  failFrom_.reset();
  shortAt_.clear();
  failNth_.clear();
}

std::size_t FakeOs::CountOf(OsCall call) const {
  std::size_t n = 0;
  for (const auto& record : calls_) n += record.Call == call ? 1 : 0;
  return n;
}

std::uint32_t FakeOs::PositionOf(OsHandle handle) const {
  return static_cast<std::uint32_t>(handles_.at(handle).Position);
}

std::optional<Status> FakeOs::Enter(const OsCallRecord& record) {
  calls_.push_back(record);
  std::size_t k = calls_.size();
  if (auto it = failAt_.find(k); it != failAt_.end()) return it->second;
  if (failFrom_ && k >= failFrom_->first) return failFrom_->second;
  // Counting the calls of one service walks the whole log, so it is done
  // only when some fault is planned by service: a long sweep stays linear.
  if (failNth_.empty()) return std::nullopt;
  if (auto it = failNth_.find({record.Call, CountOf(record.Call)});
      it != failNth_.end()) {
    return it->second;
  }
  return std::nullopt;
}

OsHandle FakeOs::NewHandle(const std::string& name, bool canRead,
                           bool canWrite) {
  OsHandle handle = kFirstHandle;
  while (handles_.count(handle) != 0) ++handle;
  handles_[handle] = OpenFile{name, 0, canRead, canWrite};
  return handle;
}

Status FakeOs::DoOpen(const char* name, std::uint8_t access, OsHandle* handle) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::Open, 0, 0, access, name})) return *fault;
  if (os.files_.count(name) == 0) return ENOENT;
  std::uint8_t mode = access & AccessMask;
  if (mode > AccessReadWrite) return EINVAL;
  *handle = os.NewHandle(name, mode != AccessWrite, mode != AccessRead);
  return 0;
}

Status FakeOs::DoCreate(const char* name, OsHandle* handle) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::Create, 0, 0, 0, name})) return *fault;
  if (name[0] == '\0') return ENOENT;
  if (os.directories_.count(name) != 0) return EISDIR;
  os.files_[name].clear();
  *handle = os.NewHandle(name, true, true);
  return 0;
}

Status FakeOs::DoRead(OsHandle handle, void* buffer, std::uint16_t count,
                      std::uint16_t* got) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::Read, handle, count, 0, {}})) return *fault;
  auto it = os.handles_.find(handle);
  if (it == os.handles_.end() || !it->second.CanRead) return EBADF;
  if (os.directories_.count(it->second.Name) != 0) return EISDIR;
  const Bytes& file = os.files_[it->second.Name];
  std::uint64_t position = it->second.Position;
  std::size_t n = 0;
  if (position < file.size()) {
    n = std::min<std::size_t>(count, file.size() - position);
    std::memcpy(buffer, file.data() + position, n);
  }
  it->second.Position += n;
  *got = static_cast<std::uint16_t>(n);
  return 0;
}

Status FakeOs::DoWrite(OsHandle handle, const void* buffer,
                       std::uint16_t count, std::uint16_t* put) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::Write, handle, count, 0, {}})) return *fault;
  auto it = os.handles_.find(handle);
  if (it == os.handles_.end() || !it->second.CanWrite) return EBADF;
  std::uint16_t taken = count;
  if (auto s = os.shortAt_.find(os.calls_.size()); s != os.shortAt_.end()) {
    taken = std::min(taken, s->second);
  }
  Bytes& file = os.files_[it->second.Name];
  std::uint64_t position = it->second.Position;
  if (file.size() < position + taken) file.resize(position + taken);
  if (taken != 0) std::memcpy(file.data() + position, buffer, taken);
  it->second.Position += taken;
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
  std::int64_t base = 0;
  std::int64_t distance = static_cast<std::int32_t>(offset);
  switch (method) {
    case SeekFromStart: distance = offset; break;
    case SeekFromCurrent:
      base = static_cast<std::int64_t>(it->second.Position);
      break;
    case SeekFromEnd:
      base = static_cast<std::int64_t>(os.files_[it->second.Name].size());
      break;
    default: return EINVAL;
  }
  std::int64_t target = base + distance;
  if (target < 0) return EINVAL;
  if (target > 0xFFFFFFFFll) return EOVERFLOW;
  it->second.Position = static_cast<std::uint64_t>(target);
  *position = static_cast<std::uint32_t>(target);
  return 0;
}

Status FakeOs::DoClose(OsHandle handle) {
  FakeOs& os = *g_active;
  if (auto fault = os.Enter({OsCall::Close, handle, 0, 0, {}})) return *fault;
  if (os.handles_.erase(handle) == 0) return EBADF;
  return 0;
}

}  // namespace lexiform::testing
