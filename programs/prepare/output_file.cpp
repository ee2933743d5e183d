#include "programs/prepare/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace lexiform::prepare {

namespace {

// New names tried before giving up, should each one exist already.
constexpr int kNameTries = 64;

// The name of a new file in the directory of `path`: hidden, and naming
// the file it is for.
std::string TemporaryName(std::string_view path, unsigned serial) {
  std::string_view::size_type slash = path.rfind('/');
  std::string_view directory = slash == std::string_view::npos ? "" : path.substr(0, slash + 1);
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::string out(directory);
  out.append(".").append(name).append(".prepare-").append(std::to_string(serial));
  return out;
}

}  // namespace

Status OutputFile::Begin(std::string_view path) {
  Abandon();
  path_ = path;
  FileIdentity existing;
  Status known = os_.Identify(path_.c_str(), &existing);
  if (known != 0 && known != ENOENT) return known;
  const bool exists = known == 0;
  if (exists && existing.Directory) return EISDIR;

  if (exists && !existing.Regular) {
    Status status = os_.OpenExisting(path_.c_str(), &handle_);
    open_ = status == 0;
    return status;
  }

  // A different name on every try; the pid keeps two runs apart.
  const unsigned base = static_cast<unsigned>(::getpid()) * 1000003u +
                        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  Status status = EEXIST;
  for (int attempt = 0; attempt < kNameTries && status == EEXIST; ++attempt) {
    temporary_ = TemporaryName(path_, base + static_cast<unsigned>(attempt) * 7919u);
    status = os_.CreateNew(temporary_.c_str(), &handle_);
  }
  if (status != 0) {
    temporary_.clear();
    return status;
  }
  open_ = true;
  if (exists) {
    status = os_.SetPermissions(handle_, existing.Permissions);
    if (status != 0) Abandon();
  }
  return status;
}

Status OutputFile::Write(const void* bytes, std::size_t count) {
  if (!open_) return EBADF;
  return os_.Write(handle_, bytes, count);
}

Status OutputFile::Commit() {
  if (!open_) return EBADF;
  Status status = os_.Sync(handle_);
  // The descriptor is gone after close, whatever it returned.
  open_ = false;
  Status closed = os_.Close(handle_);
  if (status == 0) status = closed;
  if (status == 0 && !temporary_.empty()) status = os_.Rename(temporary_.c_str(), path_.c_str());
  if (status != 0) {
    if (!temporary_.empty()) os_.Remove(temporary_.c_str());
  }
  temporary_.clear();
  return status;
}

void OutputFile::Abandon() {
  if (open_) os_.Close(handle_);
  open_ = false;
  if (!temporary_.empty()) os_.Remove(temporary_.c_str());
  temporary_.clear();
}

}  // namespace lexiform::prepare
