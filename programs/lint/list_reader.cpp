/*
 * Passes a word list piece by piece to the checker and turns the way the reading ended into a
 * result. ReadList makes the main pass, while ListReadAgain opens a WordListFile of its own for a
 * replay, so the two passes share no file object. Both loops stop at the first nonzero status and
 * then tell the end of the list from an error.
 */
#include "programs/lint/list_reader.h"

#include <cerrno>

#include "buffile/os_services.h"
#include "buffile/word_string.h"
#include "wordlist/list_file.h"

namespace lexiform::lint {

ListReadResult ReadList(const std::string& path, ListChecker& checker,
                     const std::function<bool()>& stop) {
  WordListFile list;
  Status status = list.Open(path);
  if (status != 0) return {ReadEnd::CannotOpen, status};

  WordString piece;
  // Taking the count first keeps runs handed over before this call from causing a needless stop()
  // at the first piece.
  std::int64_t handed = checker.RunsHanded();
  while ((status = list.Next(piece)) == 0) {
    checker.TakePiece(piece);
    if (checker.Failure() != 0) return {ReadEnd::CannotRead, checker.Failure()};
    if (checker.RunsHanded() != handed) {
      handed = checker.RunsHanded();
      if (stop()) return {ReadEnd::Stopped, 0};
    }
  }
  list.Close();
  // The loop also ends on read errors; those return before Finish, which is for a list read to its
  // end.
  if (status != BufStatusEof) return {ReadEnd::CannotRead, status};
  checker.Finish();
  return {};
}

bool CanReadAgain(const std::string& path) {
  FileIdentity identity;
  return CurrentOsServices().IdentifyPath(path.c_str(), true, &identity) == 0 &&
         identity.Type == FileType::Regular;
}

Status ListReadAgain::Replay(std::int64_t count,
                             const std::function<void(const WordString&)>& take) {
  WordListFile list;
  if (Status status = list.Open(path_); status != 0) return status;
  WordString piece;
  for (std::int64_t k = 0; k < count; ++k) {
    Status status = list.Next(piece);
    // Fewer pieces than before: the list changed while it was checked.
    if (status == BufStatusEof) return EIO;
    if (status != 0) return status;
    take(piece);
  }
  return 0;
}

}  // namespace lexiform::lint
