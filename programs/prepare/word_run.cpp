#include "programs/prepare/word_run.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "programs/prepare/shown_text.h"

namespace lexiform::prepare {

namespace {

constexpr int kDigitBits = 16;
constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
constexpr int kKeyBits = 64;
// Below this many words a comparison sort is quicker than the rounds.
constexpr std::size_t kRadixFrom = 1 << 12;

bool SameWord(WordBytes a, WordBytes b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

int CompareEntries(const std::uint8_t* aBytes, const WordEntry& a, const std::uint8_t* bBytes,
                   const WordEntry& b) {
  if (a.Key != b.Key) return a.Key < b.Key ? -1 : 1;
  const int words = CompareWords(WordOf(aBytes, a), WordOf(bBytes, b));
  if (words != 0) return words;
  return a.Line < b.Line ? -1 : a.Line > b.Line ? 1 : 0;
}

void SortWordsByComparison(const std::uint8_t* bytes, std::span<WordEntry> words) {
  std::sort(words.begin(), words.end(), [bytes](const WordEntry& a, const WordEntry& b) {
    return CompareEntries(bytes, a, bytes, b) < 0;
  });
}

void SortWords(const std::uint8_t* bytes, std::span<WordEntry> words,
               std::vector<WordEntry>& spare) {
  if (words.size() < kRadixFrom) {
    SortWordsByComparison(bytes, words);
    return;
  }
  // Rounds from the lowest digit keep the words of equal keys in the order
  // they came in; a round in which every key has the same digit is left out.
  spare.resize(words.size());
  std::vector<std::size_t> count(kDigits);
  WordEntry* from = words.data();
  WordEntry* to = spare.data();
  for (int shift = 0; shift < kKeyBits; shift += kDigitBits) {
    std::fill(count.begin(), count.end(), 0);
    for (std::size_t i = 0; i < words.size(); ++i) ++count[(from[i].Key >> shift) & (kDigits - 1)];
    if (count[(from[0].Key >> shift) & (kDigits - 1)] == words.size()) continue;
    std::size_t at = 0;
    for (std::size_t& c : count) {
      const std::size_t n = c;
      c = at;
      at += n;
    }
    for (std::size_t i = 0; i < words.size(); ++i) to[count[(from[i].Key >> shift) & (kDigits - 1)]++] = from[i];
    std::swap(from, to);
  }
  if (from != words.data()) std::copy(from, from + words.size(), words.data());
  // Words of equal keys, in line order so far, are put in the order of
  // their bytes.
  for (std::size_t i = 0; i < words.size();) {
    std::size_t j = i + 1;
    while (j < words.size() && words[j].Key == words[i].Key) ++j;
    if (j - i > 1) SortWordsByComparison(bytes, words.subspan(i, j - i));
    i = j;
  }
}

std::string DuplicateDetail(std::uint32_t firstLine) {
  return "the same word as line " + std::to_string(firstLine) + " after lowering";
}

void LogDuplicate(WordBytes word, std::uint32_t line, std::uint32_t firstLine, DropLog& log) {
  if (log.Wanted(DropReason::Duplicate, line)) {
    log.Add({line, DropReason::Duplicate, ShowCp437(word.data(), word.size()),
             DuplicateDetail(firstLine)});
  } else {
    log.Count(DropReason::Duplicate);
  }
}

void RemoveRepeats(const std::uint8_t* bytes, std::vector<WordEntry>& words,
                   EarlyRepeats& repeats) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (kept > 0 && words[i].Key == words[kept - 1].Key &&
        SameWord(WordOf(bytes, words[i]), WordOf(bytes, words[kept - 1]))) {
      repeats.Add(WordOf(bytes, words[i]), words[i].Line, words[kept - 1].Line);
      continue;
    }
    words[kept++] = words[i];
  }
  words.resize(kept);
}

WordRun MakeRun(const std::uint8_t* buffer, std::size_t begin, std::size_t end,
                std::vector<WordEntry> words) {
  WordRun run;
  run.Bytes.assign(buffer + begin, buffer + end);
  for (WordEntry& entry : words) entry.End -= static_cast<std::uint32_t>(begin);
  // Room a piece's words did not fill is given back.
  if (words.capacity() - words.size() > words.size() / 8) words.shrink_to_fit();
  run.Words = std::move(words);
  return run;
}

}  // namespace lexiform::prepare
