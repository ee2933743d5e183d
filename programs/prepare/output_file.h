// Writing the prepared list to its file so that a failed run changes
// nothing: the bytes go to a new file of a unique name beside the file
// OUTPUT names, which takes that file's place in one step only once every
// byte is written and the file closed. Until then an existing file keeps
// its contents, and on failure the new file is removed. The new file takes
// an existing file's permissions. All through the file seam.
//
// A name that is a symbolic link stands for its target: the target is
// replaced, not the link. An existing file is replaced only where it could
// have been written. A name that holds anything but a regular file or a
// directory (a device such as /dev/null, a FIFO) is written directly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "buffile/os_services.h"

namespace lexiform::prepare {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile() { Abandon(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Whether `path` names the file `input` is (links followed); a name
  // that names nothing yet is no file. 0 or the reason it cannot be told.
  static Status IsFile(std::string_view path, const FileIdentity& input, bool& same);

  // Opens the way to `path`; 0 or the reason it cannot be written.
  Status Begin(std::string_view path);
  Status Write(const void* bytes, std::size_t count);
  // Puts the written file in place; after a failure the old file is as it was.
  Status Commit();
  // Closes and removes the new file, if one is open; the old file stays.
  void Abandon();

 private:
  std::string target_;     // the file replaced or written
  std::string newFile_;    // empty when the target is written directly
  OsHandle handle_ = 0;
  bool open_ = false;
};

}  // namespace lexiform::prepare
