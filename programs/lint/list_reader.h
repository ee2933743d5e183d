// Reading a word list the way the compiler does: the same buffered file
// facility, the same open mode and block size, BufReadLine with the same
// Max into a WordString. Every piece goes to the checker.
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
// `stop` says true after a piece.
ListReadResult ReadList(const std::string& path, ListChecker& checker,
                     const std::function<bool()>& stop);

}  // namespace lexiform::lint
