// Where the compiler's dictionary goes, and how it takes the place of what
// its name held: through the file-replacement facility (replace_file.h),
// so a failed or interrupted run leaves the old file as it was.
//
// The compiler's own rules on top: the dictionary is never written over
// the word list, standard output or standard error; a pipe or FIFO is
// refused before anything is written, since the index goes to the start
// of the file once every record is written; and an existing regular file
// of some bytes is replaced only when it is a dictionary (its first bytes
// are an index and the seed record), so that a slip of the arguments
// cannot eat a word list or any other file. An empty file is replaced; a
// device (a terminal, /dev/null) is written directly.
#pragma once

#include <cstdint>
#include <string>

#include "buffile/file_block.h"
#include "buffile/os_services.h"
#include "buffile/replace_file.h"

namespace lexiform {

class DictionaryTarget {
 public:
  explicit DictionaryTarget(std::string name) : name_(std::move(name)) {}
  DictionaryTarget(const DictionaryTarget&) = delete;
  DictionaryTarget& operator=(const DictionaryTarget&) = delete;

  // Notes `list`, the identity of the open word list, as a file never to
  // be written over. Always true; the name is looked at by Open.
  bool Check(const FileIdentity& list);
  // Learns what the name stands for, opens the file the dictionary is
  // written to and sets up `block` for it, as BufOpen with `mode` would;
  // false when refused or when it cannot be had.
  bool Open(std::uint8_t mode, FileBlock* block, std::uint16_t blockSize);
  // With the dictionary complete and its block flushed (not closed): syncs
  // and closes the file and puts it in the name's place; false when the
  // name cannot take it.
  bool Commit();
  // Closes the file and removes the new one after a failure.
  void Discard() { file_.Abandon(); }

  // The new file's name in its directory while it exists, else nullptr.
  const char* NewFileName() const { return file_.NewFileName(); }
  // Why the last step failed: an error code of the system, and a text of
  // the compiler's own (or nullptr, when the code's text says it).
  Status FailureCode() const { return file_.FailureCode(); }
  const char* FailureText() const { return file_.FailureText(); }

 private:
  std::string name_;
  RefusedFile list_;
  ReplacedFile file_;
};

}  // namespace lexiform
