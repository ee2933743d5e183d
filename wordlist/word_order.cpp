#include "wordlist/word_order.h"

#include <algorithm>
#include <array>

#include "dictionary/accent_fold.h"
#include "dictionary/dictionary_format.h"

namespace lexiform {

namespace {

constexpr bool FoldsToLetter(int byte) {
  const std::uint8_t folded = AccentFoldTable[byte];
  return IsIndexLetter(folded);
}

// The first byte of the key: rows a to z as 0 to 25, then the first bytes
// that have no row in their own order. 26 rows and the 193 bytes without
// one fit in a byte.
constexpr std::array<std::uint8_t, 256> kLeadRank = [] {
  std::array<std::uint8_t, 256> rank{};
  int next = IndexLetters;
  for (int byte = 0; byte < 256; ++byte) {
    rank[byte] = FoldsToLetter(byte)
                     ? static_cast<std::uint8_t>(AccentFoldTable[byte] - FirstIndexLetter)
                     : static_cast<std::uint8_t>(next++);
  }
  return rank;
}();

// Every byte of a word that has no row stands for itself.
constexpr std::array<std::uint8_t, 256> kRawTable = [] {
  std::array<std::uint8_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) table[byte] = static_cast<std::uint8_t>(byte);
  return table;
}();

constexpr int kKeyBytes = sizeof(std::uint64_t);

// Lexicographic comparison of the two words' bytes as `table` maps them.
int CompareMapped(WordBytes a, WordBytes b, const std::array<std::uint8_t, 256>& table) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const int difference = table[a[i]] - table[b[i]];
    if (difference != 0) return difference;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

int CompareWords(WordBytes a, WordBytes b) {
  // An empty word comes before every other; lists hold none.
  if (a.empty() || b.empty()) return a.empty() ? (b.empty() ? 0 : -1) : 1;
  const bool aRow = HasIndexRow(a[0]);
  if (aRow != HasIndexRow(b[0])) return aRow ? -1 : 1;
  if (aRow) {
    const int folded = CompareMapped(a, b, AccentFoldTable);
    if (folded != 0) return folded;
  }
  return CompareMapped(a, b, kRawTable);
}

std::uint64_t WordOrderKey(WordBytes word) {
  // Big-endian: the first byte of the word is the key's top byte. Missing
  // bytes count 0, below every byte; a word holding 0 bytes within its
  // first eight then ties with a shorter one, and CompareWords decides.
  if (word.empty()) return 0;
  const auto& table = HasIndexRow(word[0]) ? AccentFoldTable : kRawTable;
  std::uint64_t key = kLeadRank[word[0]];
  const std::size_t count = std::min<std::size_t>(word.size(), kKeyBytes);
  for (std::size_t i = 1; i < count; ++i) key = key << 8 | table[word[i]];
  return key << 8 * (kKeyBytes - count);
}

std::uint64_t WordOrderKeyAfter(WordBytes word) {
  if (word.size() <= kKeyBytes) return 0;
  const auto& table = HasIndexRow(word[0]) ? AccentFoldTable : kRawTable;
  const std::size_t count = std::min<std::size_t>(word.size() - kKeyBytes, kKeyBytes);
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < count; ++i) key = key << 8 | table[word[kKeyBytes + i]];
  return key << 8 * (kKeyBytes - count);
}

}  // namespace lexiform
