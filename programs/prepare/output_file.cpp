#include "programs/prepare/output_file.h"

#include <cerrno>
#include <vector>

namespace lexiform::prepare {

namespace {

// Links followed before the name is taken for a loop, as the system does.
constexpr int kMostLinks = 40;
constexpr std::uint16_t kLinkRoom = 4096;
// The most one write service call takes.
constexpr std::uint16_t kWritePiece = 0xF000;

std::string_view DirectoryOf(std::string_view path) {
  const std::string_view::size_type slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

// The name the links from `path` end at, in `target`; `exists` tells
// whether a file is there, and `identity` which one.
Status FollowLinks(std::string_view path, std::string& target, bool& exists,
                   FileIdentity& identity) {
  const OsFileServices& os = CurrentOsServices();
  target = path;
  for (int hop = 0; hop <= kMostLinks; ++hop) {
    Status status = os.IdentifyPath(target.c_str(), false, &identity);
    if (status == ENOENT) {
      exists = false;
      return 0;
    }
    if (status != 0) return status;
    if (identity.Type != FileType::SymbolicLink) {
      exists = true;
      return 0;
    }
    std::vector<char> link(kLinkRoom);
    std::uint16_t length = 0;
    status = os.ReadLink(target.c_str(), link.data(), kLinkRoom, &length);
    if (status != 0) return status;
    std::string next(link.data(), length);
    if (!next.empty() && next[0] != '/') next = std::string(DirectoryOf(target)) + next;
    target = next;
  }
  return ELOOP;
}

}  // namespace

Status OutputFile::IsFile(std::string_view path, const FileIdentity& input, bool& same) {
  std::string target;
  bool exists = false;
  FileIdentity identity;
  Status status = FollowLinks(path, target, exists, identity);
  same = status == 0 && exists && SameFile(identity, input);
  return status;
}

Status OutputFile::Begin(std::string_view path) {
  Abandon();
  const OsFileServices& os = CurrentOsServices();
  bool exists = false;
  FileIdentity old;
  if (Status status = FollowLinks(path, target_, exists, old)) return status;
  if (exists && old.Type == FileType::Directory) return EISDIR;

  if (exists && old.Type != FileType::Regular) {
    Status status = os.Open(target_.c_str(), AccessWrite, &handle_);
    open_ = status == 0;
    return status;
  }
  if (exists) {
    // Replaced only where it could have been written.
    OsHandle probe = 0;
    if (Status status = os.Open(target_.c_str(), AccessWrite, &probe)) return status;
    os.Close(probe);
  }

  const std::string_view directory = DirectoryOf(target_);
  std::string name(directory);
  name.append(".").append(std::string_view(target_).substr(directory.size()));
  name.append(".").append(UniqueNameMark);
  if (Status status = os.CreateUnique(name.data(), &handle_)) return status;
  newFile_ = name;
  open_ = true;
  if (exists) {
    if (Status status = os.SetPermissions(handle_, old.Permissions)) {
      Abandon();
      return status;
    }
  }
  return 0;
}

Status OutputFile::Write(const void* bytes, std::size_t count) {
  if (!open_) return EBADF;
  const OsFileServices& os = CurrentOsServices();
  const auto* at = static_cast<const std::uint8_t*>(bytes);
  while (count > 0) {
    const auto piece = static_cast<std::uint16_t>(count < kWritePiece ? count : kWritePiece);
    std::uint16_t put = 0;
    if (Status status = os.Write(handle_, at, piece, &put)) return status;
    // A write that takes nothing is a full disk.
    if (put == 0) return ENOSPC;
    at += put;
    count -= put;
  }
  return 0;
}

Status OutputFile::Commit() {
  if (!open_) return EBADF;
  const OsFileServices& os = CurrentOsServices();
  open_ = false;
  Status status = os.Close(handle_);
  if (status == 0 && !newFile_.empty()) status = os.Rename(newFile_.c_str(), target_.c_str());
  if (status == 0) {
    newFile_.clear();
    return 0;
  }
  Abandon();
  return status;
}

void OutputFile::Abandon() {
  const OsFileServices& os = CurrentOsServices();
  if (open_) os.Close(handle_);
  open_ = false;
  if (!newFile_.empty()) os.Remove(newFile_.c_str());
  newFile_.clear();
}

}  // namespace lexiform::prepare
