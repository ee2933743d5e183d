#include "buffile/replace_file.h"

#include <cerrno>
#include <cstring>

#include "buffile/interrupt_cleanup.h"
#include "buffile/path_links.h"

namespace lexiform {

namespace {

constexpr const char* kIsStandardOutput = "is the same file as standard output";
constexpr const char* kIsStandardError = "is the same file as standard error";

// A directory that refuses new names, where the file itself may still
// take the bytes.
bool CannotTakeNewNames(Status status) {
  return status == EACCES || status == EPERM || status == EROFS;
}

// Interrupts held for a scope: what is made and what is noted for the
// interrupt cleaner change together.
class InterruptHold {
 public:
  InterruptHold() { HoldInterrupts(); }
  ~InterruptHold() { ReleaseInterrupts(); }
  InterruptHold(const InterruptHold&) = delete;
  InterruptHold& operator=(const InterruptHold&) = delete;
};

}  // namespace

bool ReplacedFile::Permitted(const FileIdentity& file, bool atBegin) {
  for (std::size_t i = 0; i < rules_.RefusedCount; ++i) {
    if (SameFile(file, rules_.Refused[i].Identity)) return Fail(0, rules_.Refused[i].Why);
  }
  // A terminal or the null device keeps nothing that could be mixed up.
  if (file.Type == FileType::CharacterDevice) return true;
  if (streamOpen_[0] && SameFile(file, streams_[0])) {
    if (atBegin && rules_.StandardOutputAsStream) {
      kind_ = ReplaceKind::StandardOutput;
      return true;
    }
    return Fail(0, kIsStandardOutput);
  }
  if (streamOpen_[1] && SameFile(file, streams_[1])) return Fail(0, kIsStandardError);
  return true;
}

bool ReplacedFile::Begin(std::string_view name, const ReplaceRules& rules) {
  Abandon();
  failureCode_ = 0;
  failureText_ = nullptr;
  rules_ = rules;
  kind_ = ReplaceKind::None;
  const OsFileServices& os = CurrentOsServices();
  // No file has an empty name.
  if (name.empty()) return Fail(ENOENT);
  const OsHandle handles[] = {StandardOutputHandle, StandardErrorHandle};
  for (int i = 0; i < 2; ++i) {
    streamOpen_[i] = false;
    Status status = os.Identify(handles[i], &streams_[i]);
    // A closed stream is no file the bytes could be mixed into.
    if (status == EBADF) continue;
    if (status != 0) return Fail(status);
    streamOpen_[i] = true;
  }
  const std::string named(name);
  // What the name opens, links followed by the system: this is also what
  // a name of the system's own (/dev/stdout, /proc/self/fd/1) stands for.
  // A name that is no link opens itself, and needs no second look.
  FileIdentity file;
  Status status = os.IdentifyPath(named.c_str(), false, &file);
  const bool link = status == 0 && file.Type == FileType::SymbolicLink;
  if (link) status = os.IdentifyPath(named.c_str(), true, &file);
  if (status != 0 && status != ENOENT) return Fail(status);
  const bool exists = status == 0;
  if (exists) {
    if (!Permitted(file, true)) return false;
    if (kind_ == ReplaceKind::StandardOutput) {
      handle_ = StandardOutputHandle;
      return true;
    }
    if (file.Type == FileType::Directory) return Fail(EISDIR);
    if (file.Type == FileType::Stream && rules_.StreamRefusal != nullptr) {
      return Fail(0, rules_.StreamRefusal);
    }
    if (file.Type != FileType::Regular) {
      path_ = named;
      return OpenDirect(&file);
    }
  }
  LinkEnd end;
  if (!link) {
    end.Path = named;
    end.Exists = exists;
    end.Identity = file;
  } else if (Status followed = FollowLinks(named, end)) {
    return Fail(followed);
  }
  if (exists && (!end.Exists || !SameFile(end.Identity, file))) {
    // The links end at no name of the file the name opens (a link of the
    // system's own that names no path): the name is written directly.
    path_ = named;
    if (!Judged(file)) return false;
    return OpenDirect(&file);
  }
  if (!exists && end.Exists) return Fail(ENOENT);  // it came meanwhile
  path_ = end.Path;
  const std::string_view directory = DirectoryPart(path_);
  baseName_ = path_.substr(directory.size());
  if (baseName_.empty()) return Fail(EISDIR);
  status = os.OpenDirectory(std::string(directory).c_str(), &directory_);
  if (status != 0) return Fail(status);
  directoryOpen_ = true;
  FileIdentity old;
  if (exists) {
    status = os.IdentifyAt(directory_, baseName_.c_str(), &old);
    if (status == 0 && !SameFile(old, file)) status = EAGAIN;
    if (status != 0) {
      Abandon();
      return Fail(status);
    }
    // Replacing a file that may not be written would get round its
    // permissions.
    status = os.MayWriteAt(directory_, baseName_.c_str());
    if (status != 0) {
      Abandon();
      return Fail(status);
    }
    if (!Judged(old)) {
      Abandon();
      return false;
    }
  }
  return CreateNewFile(exists ? &old : nullptr);
}

bool ReplacedFile::Judged(const FileIdentity& old) {
  if (!rules_.Judge || old.Size == 0) return true;
  const OsFileServices& os = CurrentOsServices();
  OsHandle handle = 0;
  Status status = directoryOpen_
                      ? os.OpenAt(directory_, baseName_.c_str(), AccessRead, &handle)
                      : os.Open(path_.c_str(), AccessRead, &handle);
  if (status != 0) return Fail(status);
  const ReplaceVerdict verdict = rules_.Judge(handle, old);
  os.Close(handle);
  if (verdict.Error != 0) return Fail(verdict.Error);
  if (verdict.Refusal != nullptr) return Fail(0, verdict.Refusal);
  return true;
}

bool ReplacedFile::CreateNewFile(const FileIdentity* old) {
  const OsFileServices& os = CurrentOsServices();
  std::memcpy(newName_, ReplacementNameMark, sizeof ReplacementNameMark);
  Status status;
  {
    InterruptHold hold;
    status = os.CreateUniqueAt(directory_, newName_, &handle_);
    if (status == 0) {
      newFileExists_ = true;
      open_ = true;
      notedSlot_ = NoteFileToRemove(directory_, newName_);
    }
  }
  if (status != 0) {
    if (old == nullptr || !CannotTakeNewNames(status)) {
      Abandon();
      return Fail(status);
    }
    // The directory takes no new file: the file itself is written.
    os.Close(directory_);
    directoryOpen_ = false;
    return OpenDirect(old);
  }
  kind_ = ReplaceKind::NewFile;
  regular_ = true;
  if (old != nullptr) {
    // The owner first: a change of owner clears the set-user-ID bits the
    // permissions then put back. A process that may not give the file
    // away leaves it its own.
    status = os.SetOwner(handle_, old->Owner, old->Group);
    if (status == EPERM) status = 0;
    if (status == 0) status = os.SetPermissions(handle_, old->Permissions);
    if (status != 0) {
      Abandon();
      return Fail(status);
    }
  }
  return true;
}

bool ReplacedFile::OpenDirect(const FileIdentity* existing) {
  const OsFileServices& os = CurrentOsServices();
  Status status;
  if (existing != nullptr && existing->Type != FileType::Regular) {
    status = os.Open(path_.c_str(), AccessWrite, &handle_);
  } else {
    status = os.Create(path_.c_str(), &handle_);
  }
  if (status != 0) return Fail(status);
  open_ = true;
  regular_ = existing == nullptr || existing->Type == FileType::Regular;
  kind_ = ReplaceKind::Direct;
  return true;
}

bool ReplacedFile::Commit() {
  const OsFileServices& os = CurrentOsServices();
  switch (kind_) {
    case ReplaceKind::None:
      return Fail(EBADF);
    case ReplaceKind::StandardOutput:
      kind_ = ReplaceKind::None;
      return true;
    case ReplaceKind::Direct: {
      Status status = regular_ ? os.Sync(handle_) : 0;
      Status closed = os.Close(handle_);
      open_ = false;
      kind_ = ReplaceKind::None;
      if (status == 0) status = closed;
      return status == 0 ? true : Fail(status);
    }
    case ReplaceKind::NewFile:
      break;
  }
  // On the disk before the name is given to it: a crash after the rename
  // must not leave the name on a file whose data never arrived.
  Status status = os.Sync(handle_);
  Status closed = os.Close(handle_);
  open_ = false;
  if (status == 0) status = closed;
  if (status != 0) {
    Abandon();
    return Fail(status);
  }
  // The name may have been given to another file while the bytes were
  // written; the caller's files and the streams must not be replaced.
  FileIdentity now;
  status = os.IdentifyAt(directory_, baseName_.c_str(), &now);
  if (status == 0) {
    if (!Permitted(now, false)) {
      Abandon();
      return false;
    }
    if (now.Type == FileType::Directory) status = EISDIR;
  } else if (status == ENOENT) {
    status = 0;
  }
  if (status == 0) {
    InterruptHold hold;
    status = os.RenameAt(directory_, newName_, baseName_.c_str());
    if (status == 0) {
      newFileExists_ = false;
      ForgetFileToRemove(notedSlot_);
      notedSlot_ = -1;
    }
  }
  if (status != 0) {
    Abandon();
    return Fail(status);
  }
  // The new name lasts a crash once the directory is stored; a file
  // system that cannot sync a directory has still renamed the file.
  os.Sync(directory_);
  os.Close(directory_);
  directoryOpen_ = false;
  kind_ = ReplaceKind::None;
  return true;
}

void ReplacedFile::Abandon() {
  const OsFileServices& os = CurrentOsServices();
  if (open_ && kind_ != ReplaceKind::StandardOutput) os.Close(handle_);
  open_ = false;
  if (newFileExists_) {
    InterruptHold hold;
    os.RemoveAt(directory_, newName_);
    newFileExists_ = false;
    ForgetFileToRemove(notedSlot_);
    notedSlot_ = -1;
  }
  if (directoryOpen_) os.Close(directory_);
  directoryOpen_ = false;
  kind_ = ReplaceKind::None;
}

}  // namespace lexiform
