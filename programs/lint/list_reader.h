// Reading a word list the way the compiler does: the same buffered file
// facility, the same open mode and block size, BufReadLine with the same
// Max into a WordString. Every piece goes to the checker.
//
// A list that is a regular file can be read again: when the checker needs
// the pieces before the current one (see EarlierPieces), ListReadAgain
// opens it a second time and hands them over from the first. Any other
// file (a pipe, a device) is read once, and the checker gathers its words
// from the start.
#pragma once

#include <functional>
#include <string>

#include "buffile/status.h"
#include "programs/lint/list_checker.h"

namespace lexiform::lint {

enum class ReadEnd {
  Complete,    // the end of the list was reached
  CannotOpen,  // nothing was read
  CannotRead,  // a read failed part-way; the checker has what came before
  Stopped,     // the caller asked to stop
};

struct ListReadResult {
  ReadEnd End = ReadEnd::Complete;
  Status Code = 0;  // the operating system's error code on failure
};

// Feeds the list named `path` to `checker`, then calls its Finish, unless
// `stop` says true after a piece. `stop` is asked only after the pieces at
// which the checker handed findings to its sink, since only those can
// change its answer (a report that could not be written). A failed reading
// of the earlier pieces ends it as a failed read.
ListReadResult ReadList(const std::string& path, ListChecker& checker,
                     const std::function<bool()>& stop);

// Whether the list named `path` is a file that reads the same again.
bool CanReadAgain(const std::string& path);

// The list's pieces read again from its start, by its name.
class ListReadAgain : public EarlierPieces {
 public:
  explicit ListReadAgain(std::string path) : path_(std::move(path)) {}
  Status Replay(std::int64_t count, const std::function<void(const WordString&)>& take) override;

 private:
  std::string path_;
};

}  // namespace lexiform::lint
