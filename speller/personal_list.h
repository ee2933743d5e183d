// A personal word list: a UTF-8 text file of words, one a line (LF or
// CR LF), that a Speller accepts and offers as suggestions besides its
// dictionary's. Words added during a session are kept in order and the
// whole list is written back, when asked, by replacing the file in one
// step (file_replacement.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "buffile/status.h"
#include "speller/speller.h"

namespace lexiform {

class PersonalList {
 public:
  explicit PersonalList(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const { return path_; }

  // Reads the file and gives its words to `speller`. A file that does not
  // exist is an empty list (0); otherwise 0 or the errno value of the
  // failed open or read. Lines that hold no word (empty, or a word code
  // page 437 cannot hold) are kept in the file but accept nothing.
  Status Read(Speller& speller);

  // Adds `word` (UTF-8) to the list and to `speller`; false when the word
  // is empty, holds a line end, or cannot be held by a dictionary.
  bool Add(std::string_view word, Speller& speller);
  bool Changed() const { return changed_; }

  // Writes the list back (creating the file, but not its directory,
  // unless `makeDirectory`): 0 or the errno value of the failed step. The
  // old file stays as it was on any failure.
  Status Save(bool makeDirectory = false);

  const std::vector<std::string>& Words() const { return words_; }

 private:
  std::string path_;
  std::vector<std::string> words_;  // the file's lines, then the words added
  bool changed_ = false;
};

}  // namespace lexiform
