#include "driver/dictionary_target.h"

#include <cerrno>

#include "buffile/buf_attach.h"
#include "buffile/path_links.h"
#include "buffile/file_name.h"

namespace lexiform {

namespace {

// The new file's name in the target's directory, before CreateUnique makes
// it unique. A leading dot keeps it out of plain listings.
constexpr char kNewFilePrefix[] = ".lexiform-";

constexpr const char* kIsTheList = "is the word list";
constexpr const char* kIsStandardOutput = "is the same file as standard output";
constexpr const char* kIsStandardError = "is the same file as standard error";

// A directory that refuses new names, where the file itself may still
// take the dictionary.
bool CannotTakeNewNames(Status status) {
  return status == EACCES || status == EPERM || status == EROFS;
}

}  // namespace

bool DictionaryTarget::Permitted(const FileIdentity& target) {
  if (SameFile(target, list_)) return Fail(0, kIsTheList);
  // A terminal or the null device keeps nothing that could be mixed up.
  if (target.Type == FileType::CharacterDevice) return true;
  if (streamOpen_[0] && SameFile(target, streams_[0])) return Fail(0, kIsStandardOutput);
  if (streamOpen_[1] && SameFile(target, streams_[1])) return Fail(0, kIsStandardError);
  return true;
}

bool DictionaryTarget::Check(const FileIdentity& list) {
  const OsFileServices& os = CurrentOsServices();
  list_ = list;
  // No file has an empty name.
  if (name_.empty()) return Fail(ENOENT);
  const OsHandle handles[] = {StandardOutputHandle, StandardErrorHandle};
  for (int i = 0; i < 2; ++i) {
    Status status = os.Identify(handles[i], &streams_[i]);
    // A closed stream is no file the dictionary could be mixed into.
    if (status == EBADF) continue;
    if (status != 0) return Fail(status);
    streamOpen_[i] = true;
  }
  // The name itself first: only a symbolic link needs a second look, at
  // the file it ends at.
  FileIdentity named;
  Status status = os.IdentifyPath(name_.c_str(), false, &named);
  if (status != 0 && status != ENOENT) return Fail(status);
  const bool link = status == 0 && named.Type == FileType::SymbolicLink;
  if (link) {
    status = os.IdentifyPath(name_.c_str(), true, &target_);
    if (status != 0 && status != ENOENT) return Fail(status);
  } else {
    target_ = named;
  }
  exists_ = status == 0;
  if (exists_ && !Permitted(target_)) return false;
  replace_ = !exists_ || target_.Type == FileType::Regular;
  if (!replace_) return true;
  // A name that is no link is the file itself.
  if (!link) {
    replacedPath_ = name_;
    return true;
  }
  return FindReplacedPath();
}

bool DictionaryTarget::FindReplacedPath() {
  LinkEnd end;
  if (Status status = FollowLinks(name_, end)) return Fail(status);
  if (!end.Exists) {
    if (exists_) return Fail(ENOENT);
  } else if (exists_ && !SameFile(end.Identity, target_)) {
    // The file the links end at must be the one the name opened; where it
    // is not (a link of the system's own that names no path), the name is
    // written directly.
    replace_ = false;
    return true;
  }
  replacedPath_ = end.Path;
  return true;
}

bool DictionaryTarget::Open(std::uint8_t mode, FileBlock* block,
                            std::uint16_t blockSize) {
  const OsFileServices& os = CurrentOsServices();
  if (replace_ && exists_) {
    // Replacing a file that may not be written would get round its
    // permissions; the system is asked whether it could be opened so.
    Status status = os.MayWrite(replacedPath_.c_str());
    if (status != 0) return Fail(status);
  }
  if (replace_) {
    std::string name = std::string(DirectoryPart(replacedPath_)) + kNewFilePrefix + UniqueNameMark;
    OsHandle handle = 0;
    // An interrupt between the creation and the note of the name would
    // leave the file behind.
    io_.HoldInterrupts(true);
    Status status = os.CreateUnique(name.data(), &handle);
    if (status == 0) {
      newFile_ = name;
      newFileExists_ = true;
      io_.RemoveOnInterrupt(newFile_.c_str());
    }
    io_.HoldInterrupts(false);
    if (status == 0) {
      if (exists_) {
        status = os.SetPermissions(handle, target_.Permissions);
        if (status != 0) {
          os.Close(handle);
          Discard();
          return Fail(status);
        }
      }
      BufAttach(handle, mode, block, blockSize);
      return true;
    }
    if (!exists_ || !CannotTakeNewNames(status)) return Fail(status);
    replace_ = false;
  }
  std::vector<std::uint8_t> name = FileNameString(name_);
  Status status = BufOpen(name.data(), mode, block, blockSize);
  if (status != 0) return Fail(status);
  return true;
}

bool DictionaryTarget::Commit() {
  if (!replace_) return true;
  const OsFileServices& os = CurrentOsServices();
  // The name may have been given to another file while the dictionary was
  // written; the word list or a stream must not be replaced.
  FileIdentity now;
  Status status = os.IdentifyPath(replacedPath_.c_str(), false, &now);
  if (status == 0) {
    if (!Permitted(now)) return false;
  } else if (status != ENOENT) {
    return Fail(status);
  }
  status = os.Rename(newFile_.c_str(), replacedPath_.c_str());
  if (status != 0) return Fail(status);
  newFileExists_ = false;
  io_.RemoveOnInterrupt(nullptr);
  return true;
}

void DictionaryTarget::Discard() {
  if (!newFileExists_) return;
  CurrentOsServices().Remove(newFile_.c_str());
  newFileExists_ = false;
  io_.RemoveOnInterrupt(nullptr);
}

}  // namespace lexiform
