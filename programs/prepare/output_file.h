// Writing the prepared list to its file so that a failed run changes
// nothing: the bytes go to a new file beside OUTPUT, which replaces OUTPUT
// in one step only once every byte is written, synced and closed. Until
// then an existing OUTPUT keeps its contents, and on failure the new file
// is removed. The new file takes an existing OUTPUT's permissions.
//
// An OUTPUT that exists and is no regular file (a device such as
// /dev/null, a pipe) cannot be replaced and is written directly.
#pragma once

#include <string>
#include <string_view>

#include "programs/prepare/output_services.h"

namespace lexiform::prepare {

class OutputFile {
 public:
  explicit OutputFile(const OutputServices& services) : os_(services) {}
  ~OutputFile() { Abandon(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens the way to `path`; 0 or the reason it cannot be written.
  Status Begin(std::string_view path);
  Status Write(const void* bytes, std::size_t count);
  // Puts the written file in place; after a failure OUTPUT is as it was.
  Status Commit();
  // Closes and removes the new file, if one is open; OUTPUT stays as it was.
  void Abandon();

 private:
  const OutputServices& os_;
  std::string path_;
  std::string temporary_;  // empty when OUTPUT is written directly
  OutputHandle handle_ = -1;
  bool open_ = false;
};

}  // namespace lexiform::prepare
