#include "dictionary/reader/canonical_word.h"

#include <cstdint>

#include "dictionary/dictionary_format.h"
#include "dictionary/reader/canonical_word_inline.h"
#include "dictionary/reader/tail_decoder.h"

namespace lexiform {

namespace {


std::uint8_t Byte(char c) { return static_cast<std::uint8_t>(c); }

}  // namespace

std::string CanonicalOfReadWord(std::string_view read) {
  std::string out(read);
  if (out.empty()) return out;
  auto* bytes = reinterpret_cast<std::uint8_t*>(out.data());
  CanonicalOfReadBytes(bytes, static_cast<int>(out.size()), bytes);
  return out;
}

std::string CanonicalOfWord(std::string_view word) {
  if (word.size() == 1) {
    char letter = static_cast<char>(LetterOfSingleRecord(Byte(word[0]) | SingleLetterFlag));
    return CanonicalOfReadWord(std::string_view(&letter, 1));
  }
  std::string read;
  for (char c : word) {
    std::uint8_t byte = Byte(c);
    if (byte < SingleLetterFlag) {
      CodeMeaning meaning = MeaningOfTailCode(byte);
      read.append(reinterpret_cast<const char*>(meaning.Bytes), meaning.Count);
    } else if (byte <= AccentLast) {
      read.push_back(c);
    } else {
      // No tail can hold such a byte; it reaches a longer word only through
      // the prefix shared with a one-letter word, and reads as that did.
      read.push_back(static_cast<char>(LetterOfSingleRecord(byte)));
    }
  }
  return CanonicalOfReadWord(read);
}

}  // namespace lexiform
