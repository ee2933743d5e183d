// A spelling checker over one dictionary: the words of a dictionary file
// (decoded once and checked, dictionary_words.h) with the words of a
// personal list and of the session added, the case rule (letter_case.h)
// and suggestions (suggestion_search.h, error_model.h).
//
// Words are Unicode text: UTF-8, or characters already decoded. A word is
// looked for in code page 437, the dictionaries' text; one whose letters
// code page 437 cannot hold is misspelled, and says so
// (Verdict::NotInCodePage). The apostrophe U+2019 is taken as '.
//
// A Speller is not shared between threads: a check only reads it, but a
// search for suggestions keeps its work in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/reader/record_stream.h"
#include "speller/suggestion_search.h"
#include "speller/word_set.h"

namespace lexiform {

enum class Verdict {
  Correct,
  Misspelled,
  NotInCodePage,  // misspelled: a letter that no dictionary can hold
};

inline constexpr std::size_t DefaultSuggestions = 10;

class Speller {
 public:
  Speller() : search_(words_) {}
  Speller(const Speller&) = delete;
  Speller& operator=(const Speller&) = delete;

  // Reads the dictionary `path` (a file name as the system takes it).
  // Anything but success (a file that cannot be read, a damaged file, a
  // file that is no dictionary) leaves the speller without words and tells
  // why.
  ReadOutcome Load(std::string_view path);

  // A word joined by hyphens is also right when each of its parts is
  // ("well-known" with "well" and "known").
  Verdict Check(std::u32string_view word) const;
  Verdict CheckUtf8(std::string_view word) const;

  // Accepts `word` from now on (as written with its capitals lowered, and
  // A to Z lowered); false when code page 437 cannot hold it or it is
  // empty.
  bool Accept(std::u32string_view word);

  // Up to `most` words the checked `word` may have been meant as, best
  // first, with its capitals (letter_case.h).
  std::vector<std::u32string> Suggest(std::u32string_view word, std::size_t most = DefaultSuggestions);
  std::vector<std::string> SuggestUtf8(std::string_view word, std::size_t most = DefaultSuggestions);

  std::size_t WordCount() const { return words_.Size(); }
  const WordSet& Words() const { return words_; }

 private:
  Verdict CheckWhole(std::u32string_view word) const;

  WordSet words_;
  SuggestionSearch search_;
  std::vector<SuggestionSearch::Candidate> candidates_;
};

// Text conversions the checker and its callers share.
std::u32string DecodeUtf8Word(std::string_view utf8);  // an invalid byte stands as U+FFFD
std::string EncodeUtf8Word(std::u32string_view word);
// The code page 437 form of `word` with the apostrophe U+2019 taken as ';
// false when the code page lacks one of its characters.
bool WordToCp437(std::u32string_view word, std::string& cp437);
// A canonical form from the set as the letters it stands for: a byte that
// could be a digit or an accented letter is read as the letter, as the
// dictionary reader reads it.
std::u32string DisplayOfCanonical(std::string_view canonical);

}  // namespace lexiform
