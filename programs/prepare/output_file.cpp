#include "programs/prepare/output_file.h"

#include <cerrno>

#include "buffile/path_links.h"

namespace lexiform::prepare {

namespace {

// The most one write service call takes.
constexpr std::uint16_t kWritePiece = 0xF000;

}  // namespace

Status OutputFile::IsFile(std::string_view path, const FileIdentity& input, bool& same) {
  LinkEnd end;
  Status status = FollowLinks(path, end);
  same = status == 0 && end.Exists && SameFile(end.Identity, input);
  return status;
}

Status OutputFile::Begin(std::string_view path) {
  Abandon();
  const OsFileServices& os = CurrentOsServices();
  LinkEnd end;
  if (Status status = FollowLinks(path, end)) return status;
  target_ = end.Path;
  const bool exists = end.Exists;
  const FileIdentity& old = end.Identity;
  if (exists && old.Type == FileType::Directory) return EISDIR;

  if (exists && old.Type != FileType::Regular) {
    Status status = os.Open(target_.c_str(), AccessWrite, &handle_);
    open_ = status == 0;
    return status;
  }
  if (exists) {
    // Replaced only where it could have been written.
    if (Status status = os.MayWrite(target_.c_str())) return status;
  }

  const std::string_view directory = DirectoryPart(target_);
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
