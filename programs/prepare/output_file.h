// Writing the prepared list to the file OUTPUT names so that a failed or
// interrupted run changes nothing, through the file-replacement facility
// (buffile/replace_file.h): a new file beside the file the name leads to,
// renamed over it once every byte is written and stored; on failure the
// new file is removed and an existing file keeps its contents,
// permissions, owner and group.
//
// Refused: the input list, standard error, and an existing non-empty
// regular file that is not a prepared list (prepared_form.h) unless
// forced. A name that leads to standard output (/dev/stdout,
// /proc/self/fd/1, or the file standard output was sent to) is written
// as standard output itself, never renamed over, so that `OUTPUT
// /dev/stdout >> log` appends as the shell was asked to. A device or a
// FIFO is written directly.
#pragma once

#include <string>
#include <string_view>

#include "buffile/os_services.h"
#include "buffile/replace_file.h"

namespace lexiform::prepare {

// Commit's status when the name was refused at the last look; the text
// is FailureText.
inline constexpr Status ReplacementRefused = -100;

class OutputFile {
 public:
  // Opens the way to `path`; false when it is refused or cannot be
  // written (FailureCode, FailureText). `input` is the identity of the
  // input list; `force` replaces a file that is not a prepared list.
  bool Begin(std::string_view path, const FileIdentity& input, bool force);
  // Whether the bytes go to standard output, for the caller to write.
  bool ToStandardOutput() const { return file_.Kind() == ReplaceKind::StandardOutput; }
  Status Write(const void* bytes, std::size_t count);
  // Puts the written file in place; after a failure the old file is as it was.
  Status Commit();
  // Closes and removes the new file, if one is open; the old file stays.
  void Abandon() { file_.Abandon(); }

  Status FailureCode() const { return file_.FailureCode(); }
  const char* FailureText() const { return file_.FailureText(); }

 private:
  RefusedFile input_;
  ReplacedFile file_;
};

}  // namespace lexiform::prepare
