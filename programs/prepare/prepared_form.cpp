/*
 * Checks a file's first bytes line by line in one pass, carrying the previous word along to test
 * the order, and answers no at the first thing out of place.
 */
#include "programs/prepare/prepared_form.h"

#include "dictionary/dictionary_format.h"
#include "wordlist/word_order.h"

namespace lexiform::prepare {

namespace {

constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kFirstText = 0x20;

bool WordByte(std::uint8_t byte) {
  return byte >= kFirstText && !(byte >= 'A' && byte <= 'Z');
}

}  // namespace

bool LooksPrepared(const std::uint8_t* bytes, std::size_t count, std::uint64_t fileSize) {
  const bool whole = count >= fileSize;
  WordBytes previous;
  bool first = true;
  std::size_t at = 0;
  while (at < count) {
    // The scan goes at most one byte past MaxWordLength, enough to tell a word too long.
    std::size_t end = at;
    while (end < count && WordByte(bytes[end]) && end - at <= MaxWordLength) ++end;
    const std::size_t length = end - at;
    if (length > MaxWordLength) return false;
    if (end == count) return !whole;  // a piece the window cut off
    if (length == 0 || bytes[end] != kCarriageReturn) return false;
    if (end + 1 == count) return !whole;
    if (bytes[end + 1] != kLineFeed) return false;
    const WordBytes word(bytes + at, length);
    // Equal words fail too: a prepared list holds each word once.
    if (!first && CompareWords(previous, word) >= 0) return false;
    previous = word;
    first = false;
    at = end + 2;
  }
  // An empty file comes straight here and counts as prepared.
  return true;
}

}  // namespace lexiform::prepare
