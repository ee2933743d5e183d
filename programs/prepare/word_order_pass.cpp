/*
 * Readies word entries for writing as records that each share a part with the word before. Entries
 * are sorted by key and then by bytes, and one pass over that order checks each word against the
 * last one kept, so sorting comes first. Dropped entries stay in the vector with End 0, and
 * whoever reads it afterwards has to skip them.
 */
#include "programs/prepare/word_order_pass.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "dictionary/dictionary_format.h"
#include "dictionary/storable_word.h"
#include "programs/prepare/utf8_display.h"

namespace lexiform::prepare {

namespace {

// "'+' reads back as \"at\"".
std::string NotReadBackReason(const ReadBack& why) {
  std::string text = "'";
  text.append(ShowCp437(&why.Byte, 1)).append("'");
  if (why.ReadsAsLength == 0) return text.append(" is a control character, which no word holds");
  return text.append(" reads back as \"")
      .append(ShowCp437(why.ReadsAs, why.ReadsAsLength))
      .append("\"");
}

}  // namespace

// A repeat only sets the same flag again. The result is in letter order: with just "a" and "c"
// present it begins "bd".
std::string MissingOneLetterWords(const std::uint8_t* buffer, const std::vector<WordEntry>& words) {
  std::array<bool, IndexLetters> present{};
  for (const WordEntry& entry : words) {
    WordBytes word = WordOf(buffer, entry);
    if (word.size() == 1 && IsIndexLetter(word[0])) {
      present[word[0] - FirstIndexLetter] = true;
    }
  }
  std::string missing;
  for (int i = 0; i < IndexLetters; ++i) {
    if (!present[i]) missing += static_cast<char>(FirstIndexLetter + i);
  }
  return missing;
}

void OrderWords(const std::uint8_t* buffer, std::vector<WordEntry>& words) {
  std::sort(words.begin(), words.end(), [buffer](const WordEntry& a, const WordEntry& b) {
    // Unequal keys decide without reading the word bytes; only a tie needs the full comparison.
    if (a.Key != b.Key) return a.Key < b.Key;
    return CompareWords(WordOf(buffer, a), WordOf(buffer, b)) < 0;
  });
}

void DropUnstorableWords(const std::uint8_t* buffer, std::vector<WordEntry>& words,
                         WordBytes& previous, DropLog& log) {
  for (WordEntry& entry : words) {
    WordBytes word = WordOf(buffer, entry);
    const KeptWord kept = CheckKeptWord(word.data(), word.size(), previous.data(), previous.size());
    if (kept.Kept) {
      // Only a kept word moves `previous` on, because the next record will follow that word and
      // not a dropped one.
      previous = word;
      continue;
    }
    // The display text is built only for entries the log wants; the others are just counted.
    if (log.Wanted(DropReason::CannotBeStored, entry.Line)) {
      log.Add({entry.Line, DropReason::CannotBeStored, ShowCp437(word.data(), word.size()),
               kept.NoCode ? "byte " + ShowCp437Byte(word[kept.At]) + " past the part shared with \"" +
                                 ShowCp437(previous.data(), previous.size()) +
                                 "\", the word before it, cannot be stored"
                           : NotReadBackReason(kept.Why)});
    } else {
      log.Count(DropReason::CannotBeStored);
    }
    entry.End = 0;
  }
}

}  // namespace lexiform::prepare
