// Replacing a file so that a failed or interrupted run changes nothing:
// the one way every program of the system writes a file it is given the
// name of.
//
// The bytes go to a new file of a fixed-length unique name
// (ReplacementNameMark, so that any name the system allows can be
// replaced) in the directory of the file the name leads to, symbolic
// links followed. That directory is opened once, and everything after is
// done relative to it (create, look, rename, remove), so a directory
// renamed or a link switched meanwhile cannot send the file elsewhere. The
// new file takes the old one's permissions and, where the process may,
// its owner and group; at commit it is synced, renamed over the old name
// in one step, and the directory synced, so that after a crash the name
// holds the old file or the whole new one. Until then an interrupt
// (interrupt_cleanup.h) or a failure removes the new file.
//
// Refused before anything is written, and checked again before the
// rename: the caller's own files (a program's input), standard output and
// standard error (or, where the caller asks, a name that is standard
// output is written as the stream itself), a directory, a pipe or FIFO
// where the caller asks, and an existing non-empty regular file that the
// caller's judge says is not of its kind. A name whose file the process
// may not open for writing is refused too: replacing it would get round
// its permissions. A device (a terminal, /dev/null) or a FIFO is written
// directly, and so is a regular file whose directory takes no new file.
//
// Every step goes through the seam and reports the system's error code,
// or a refusal with its text; nothing is printed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "buffile/os_services.h"

namespace lexiform {

// The new file's name in the target's directory, before the last six
// characters are made unique; a leading dot keeps it out of plain
// listings.
inline constexpr char ReplacementNameMark[] = ".lexiform-XXXXXX";

// A file the replacement must never write over, with the reason given
// when the name leads to it ("is the word list").
struct RefusedFile {
  FileIdentity Identity;
  const char* Why = nullptr;
};

// The judge's answer on an existing file: a failure to read it, a
// refusal with its reason, or neither.
struct ReplaceVerdict {
  Status Error = 0;
  const char* Refusal = nullptr;
};

struct ReplaceRules {
  // The caller's own files; the pointer stays valid while the file is
  // being replaced.
  const RefusedFile* Refused = nullptr;
  std::size_t RefusedCount = 0;
  // A name that leads to the file of standard output is written to
  // standard output itself (never renamed over, never closed), rather than
  // refused.
  bool StandardOutputAsStream = false;
  // Refuses a pipe, FIFO or socket, with this reason; nullptr writes it.
  const char* StreamRefusal = nullptr;
  // Asked about an existing regular file of one byte or more, which it
  // may read through `handle` (open for reading at offset 0). Empty lets
  // every such file be replaced.
  std::function<ReplaceVerdict(OsHandle handle, const FileIdentity& file)> Judge;
};

// How the bytes reach the name.
enum class ReplaceKind {
  None,            // nothing open
  NewFile,         // a new file, renamed over the name at commit
  Direct,          // the file itself (a device, a FIFO, a full directory)
  StandardOutput,  // the process's standard output
};

class ReplacedFile {
 public:
  ReplacedFile() = default;
  // What was neither committed nor abandoned is abandoned.
  ~ReplacedFile() { Abandon(); }
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

  // Finds what `name` stands for, applies the rules and opens the file the
  // bytes are written to; false when refused or failed (FailureCode,
  // FailureText).
  bool Begin(std::string_view name, const ReplaceRules& rules);
  // The handle to write through, open for reading and writing (for
  // writing only on a device or a FIFO), positioned at 0. Not to be
  // closed by the caller.
  OsHandle Handle() const { return handle_; }
  ReplaceKind Kind() const { return kind_; }
  // With every byte written: puts the file in place; false when it cannot
  // be, and then the old file is as it was and the new one gone.
  bool Commit();
  // Closes and removes the new file; the old file stays.
  void Abandon();

  // The new file's name in its directory while it exists, else nullptr.
  const char* NewFileName() const { return newFileExists_ ? newName_ : nullptr; }
  // Why the last step failed: an error code of the system, and a text of
  // the facility's or the rules' own (or nullptr, when the code says it).
  Status FailureCode() const { return failureCode_; }
  const char* FailureText() const { return failureText_; }

 private:
  bool Fail(Status code, const char* text = nullptr) {
    failureCode_ = code;
    failureText_ = text;
    return false;
  }
  // Refusals by identity. At the first look (`atBegin`) a name that is
  // standard output may make the replacement the stream itself.
  bool Permitted(const FileIdentity& file, bool atBegin);
  bool OpenDirect(const FileIdentity* existing);
  bool Judged(const FileIdentity& old);
  bool CreateNewFile(const FileIdentity* old);

  ReplaceRules rules_;
  FileIdentity streams_[2];
  bool streamOpen_[2] = {};
  ReplaceKind kind_ = ReplaceKind::None;
  bool open_ = false;
  bool regular_ = false;  // the handle is on a regular file
  OsHandle handle_ = 0;
  OsHandle directory_ = 0;
  bool directoryOpen_ = false;
  std::string path_;      // the name the links end at
  std::string baseName_;  // its last component
  char newName_[sizeof ReplacementNameMark] = {};
  bool newFileExists_ = false;
  int notedSlot_ = -1;
  Status failureCode_ = 0;
  const char* failureText_ = nullptr;
};

}  // namespace lexiform
