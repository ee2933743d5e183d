#include "programs/lint/list_reader.h"

#include "buffile/word_string.h"
#include "wordlist/list_file.h"

namespace lexiform::lint {

ListReadResult ReadList(const std::string& path, ListChecker& checker,
                     const std::function<bool()>& stop) {
  WordListFile list;
  Status status = list.Open(path);
  if (status != 0) return {ReadEnd::CannotOpen, status};

  WordString piece;
  while ((status = list.Next(piece)) == 0) {
    checker.TakePiece(piece);
    if (stop()) return {ReadEnd::Stopped, 0};
  }
  list.Close();
  if (status != BufStatusEof) return {ReadEnd::CannotRead, status};
  checker.Finish();
  return {};
}

}  // namespace lexiform::lint
