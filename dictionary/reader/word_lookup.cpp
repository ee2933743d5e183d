#include "dictionary/reader/word_lookup.h"

#include <cstdint>

#include "dictionary/accent_fold.h"
#include "dictionary/reader/canonical_word.h"

namespace lexiform {

namespace {

std::uint8_t Folded(char c) { return AccentFold(static_cast<std::uint8_t>(c)); }

bool IsIndexLetter(std::uint8_t byte) {
  return byte >= FirstIndexLetter && byte <= LastIndexLetter;
}

bool Matches(const DictionaryRecord& record, const std::string& canonical) {
  return CanonicalOfReadWord(record.Word.View()) == canonical;
}

}  // namespace

bool FindThroughIndex(const Dictionary& dictionary, std::string_view word) {
  if (word.empty() || word.size() > MaxWordLength) return false;
  std::uint8_t row = Folded(word[0]);
  // The index files no word whose first byte has no row (digits, ß, "{"),
  // so only the records themselves can tell.
  if (!IsIndexLetter(row)) return FindByScan(dictionary, word);
  std::uint8_t column = FirstIndexLetter;
  if (word.size() > 1 && IsIndexLetter(Folded(word[1]))) column = Folded(word[1]);

  std::uint32_t start = dictionary.Index.Get(row, column);
  auto at = dictionary.RecordAt(start);
  if (start == 0 || !at) return false;
  std::uint32_t nextRow = row < LastIndexLetter
                              ? dictionary.Index.Get(static_cast<std::uint8_t>(row + 1),
                                                     FirstIndexLetter)
                              : 0;
  std::string canonical = CanonicalOfWord(word);
  for (std::size_t i = *at; i < dictionary.Records.size(); ++i) {
    const DictionaryRecord& record = dictionary.Records[i];
    if (nextRow != 0 && record.Offset >= nextRow) break;
    if (Folded(static_cast<char>(record.Word[0])) != row) break;
    if (Matches(record, canonical)) return true;
  }
  return false;
}

bool FindByScan(const Dictionary& dictionary, std::string_view word) {
  if (word.empty() || word.size() > MaxWordLength) return false;
  std::string canonical = CanonicalOfWord(word);
  for (const DictionaryRecord& record : dictionary.Records) {
    if (Matches(record, canonical)) return true;
  }
  return false;
}

}  // namespace lexiform
