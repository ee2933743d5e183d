// Where the compiler's dictionary goes, and how it takes the place of what
// its name held.
//
// A dictionary whose name holds a regular file, or nothing yet, is written
// to a new file of a unique name in the same directory and renamed over
// the name only when it is complete, so a failed run leaves the old file
// as it was. An old file is replaced only where it could have been
// written: one the process may not open for writing is refused. A name
// that is a symbolic link stands for its target: the
// target is replaced, not the link. A name that holds anything else (a
// device, a FIFO, a terminal) is written directly, and so is a regular
// file whose directory takes no new file. Before the dictionary is written
// and again before the rename, the target is compared by identity with
// the word list and with standard output and standard error: writing over
// any of them is refused, and so is a target whose identity cannot be
// learned.
#pragma once

#include <cstdint>
#include <string>

#include "buffile/file_block.h"
#include "buffile/os_services.h"
#include "cli/process_io.h"

namespace lexiform {

class DictionaryTarget {
 public:
  // `io` is told of the new file while it exists, so that an interrupt
  // removes it.
  DictionaryTarget(std::string name, ProcessIo& io) : name_(std::move(name)), io_(io) {}
  // A new file that was neither put in place nor discarded goes.
  ~DictionaryTarget() { Discard(); }
  DictionaryTarget(const DictionaryTarget&) = delete;
  DictionaryTarget& operator=(const DictionaryTarget&) = delete;

  // Learns what the name stands for; false refuses it. `list` is the
  // identity of the open word list.
  bool Check(const FileIdentity& list);
  // Opens the file the dictionary is written to and sets up `block` for
  // it, as BufOpen with `mode` would; false when it cannot be had.
  bool Open(std::uint8_t mode, FileBlock* block, std::uint16_t blockSize);
  // With the dictionary complete and its block closed, puts the new file
  // in the name's place; false when the name cannot take it.
  bool Commit();
  // Removes the new file after a failure; nothing for a direct target.
  void Discard();

  // The new file's name while it exists, else nullptr.
  const char* NewFileName() const {
    return newFileExists_ ? newFile_.c_str() : nullptr;
  }
  // Why the last step failed: an error code of the system, and a text of
  // the compiler's own (or nullptr, when the code's text says it).
  Status FailureCode() const { return failureCode_; }
  const char* FailureText() const { return failureText_; }

 private:
  bool Fail(Status code, const char* text = nullptr) {
    failureCode_ = code;
    failureText_ = text;
    return false;
  }
  // False, with the failure set, when `target` is a file the dictionary
  // must not be written over.
  bool Permitted(const FileIdentity& target);
  // Follows symbolic links from the name to the file they end at.
  bool FindReplacedPath();

  std::string name_;
  ProcessIo& io_;
  FileIdentity list_;
  // Standard output and standard error, where they are open.
  FileIdentity streams_[2];
  bool streamOpen_[2] = {};
  FileIdentity target_;
  bool exists_ = false;
  bool replace_ = false;
  std::string replacedPath_;  // the name the new file is renamed to
  std::string newFile_;
  bool newFileExists_ = false;
  Status failureCode_ = 0;
  const char* failureText_ = nullptr;
};

}  // namespace lexiform
