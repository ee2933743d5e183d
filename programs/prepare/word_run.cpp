#include "programs/prepare/word_run.h"

#include <algorithm>
#include <array>
#include <string>

#include "programs/prepare/utf8_display.h"

namespace lexiform::prepare {

namespace {

constexpr int kDigitBits = 11;
constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
constexpr int kKeyBits = 64;
// Below this many words a comparison sort is quicker than the rounds.
constexpr std::size_t kRadixFrom = 1 << 12;

using KeyedEntry = SortRoom::KeyedEntry;

std::size_t DigitOf(const KeyedEntry& e, int shift) {
  return static_cast<std::size_t>(e.Key >> shift) & (kDigits - 1);
}

constexpr int kRounds = (kKeyBits + kDigitBits - 1) / kDigitBits;

// Rounds from the lowest digit keep the words of equal keys in the order
// they came in; a round in which every key has the same digit is left out.
// The digits are counted for every round in one pass: a round moves the
// keys but not the counts of their digits.
void RadixSort(std::size_t n, SortRoom& room) {
  room.Spare.resize(n);
  std::vector<std::uint32_t>& count = room.Count;
  count.assign(kDigits * kRounds, 0);
  KeyedEntry* from = room.Keyed.data();
  KeyedEntry* to = room.Spare.data();
  for (std::size_t i = 0; i < n; ++i) {
    for (int round = 0; round < kRounds; ++round) {
      ++count[round * kDigits + DigitOf(from[i], round * kDigitBits)];
    }
  }
  for (int round = 0; round < kRounds; ++round) {
    const int shift = round * kDigitBits;
    std::uint32_t* const digits = count.data() + round * kDigits;
    if (digits[DigitOf(from[0], shift)] == n) continue;
    std::uint32_t at = 0;
    for (std::size_t d = 0; d < kDigits; ++d) {
      const std::uint32_t here = digits[d];
      digits[d] = at;
      at += here;
    }
    for (std::size_t i = 0; i < n; ++i) to[digits[DigitOf(from[i], shift)]++] = from[i];
    std::swap(from, to);
  }
  if (from != room.Keyed.data()) std::copy(from, from + n, room.Keyed.data());
}

}  // namespace

int CompareEntries(const std::uint8_t* aBytes, const WordEntry& a, const std::uint8_t* bBytes,
                   const WordEntry& b) {
  const WordBytes aWord = WordOf(aBytes, a);
  const WordBytes bWord = WordOf(bBytes, b);
  // Repeated words are common, and cheaply told.
  if (!SameWord(aWord, bWord)) return CompareWords(aWord, bWord);
  return a.Line < b.Line ? -1 : a.Line > b.Line ? 1 : 0;
}

int CompareRecords(const std::uint8_t* a, const std::uint8_t* b) {
  const WordBytes aWord = RecordWord(a);
  const WordBytes bWord = RecordWord(b);
  if (!SameWord(aWord, bWord)) return CompareWords(aWord, bWord);
  const std::uint32_t aLine = RecordLine(a);
  const std::uint32_t bLine = RecordLine(b);
  return aLine < bLine ? -1 : aLine > bLine ? 1 : 0;
}

void SortWordsByComparison(const std::uint8_t* bytes, std::span<WordEntry> words) {
  std::sort(words.begin(), words.end(), [bytes](const WordEntry& a, const WordEntry& b) {
    return CompareEntries(bytes, a, bytes, b) < 0;
  });
}

bool InOrder(const std::uint8_t* bytes, std::span<const WordEntry> words) {
  std::uint64_t previous = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::uint64_t key = WordOrderKey(WordOf(bytes, words[i]));
    if (i > 0 && (key < previous ||
                  (key == previous && CompareEntries(bytes, words[i - 1], bytes, words[i]) > 0))) {
      return false;
    }
    previous = key;
  }
  return true;
}

void SortWords(const std::uint8_t* bytes, std::span<WordEntry> words, SortRoom& room) {
  if (words.size() < kRadixFrom) {
    if (!InOrder(bytes, words)) SortWordsByComparison(bytes, words);
    return;
  }
  std::vector<KeyedEntry>& keyed = room.Keyed;
  keyed.resize(words.size());
  // Words already in order (from a sorted list) are told as their keys
  // are made, and left as they are.
  bool inOrder = true;
  for (std::size_t i = 0; i < words.size(); ++i) {
    keyed[i] = {WordOrderKey(WordOf(bytes, words[i])), words[i]};
    if (inOrder && i > 0 && keyed[i].Key <= keyed[i - 1].Key) {
      inOrder = keyed[i].Key == keyed[i - 1].Key &&
                CompareEntries(bytes, words[i - 1], bytes, words[i]) < 0;
    }
  }
  if (inOrder) return;
  RadixSort(words.size(), room);
  // Words of equal keys, in line order so far, are put in the order of
  // the keys' continuations, and then of their bytes.
  for (std::size_t i = 0; i < words.size();) {
    std::size_t j = i + 1;
    while (j < words.size() && keyed[j].Key == keyed[i].Key) ++j;
    if (j - i > 1) {
      for (std::size_t k = i; k < j; ++k) {
        keyed[k].Key = WordOrderKeyAfter(WordOf(bytes, keyed[k].Entry));
      }
      std::sort(keyed.begin() + i, keyed.begin() + j,
                [bytes](const KeyedEntry& a, const KeyedEntry& b) {
                  if (a.Key != b.Key) return a.Key < b.Key;
                  return CompareEntries(bytes, a.Entry, bytes, b.Entry) < 0;
                });
    }
    for (std::size_t k = i; k < j; ++k) words[k] = keyed[k].Entry;
    i = j;
  }
}

std::string DuplicateDetail(std::uint32_t firstLine) {
  return "the same word as line " + std::to_string(firstLine) + " after lowering";
}

namespace {

// "'+' reads back as \"at\"". Built by appending: GCC's -O3 takes a
// literal put before a string for an overlapping copy (-Wrestrict).
std::string NotReadBackReason(const ReadBack& why) {
  std::string out = "'";
  out.append(ShowCp437(&why.Byte, 1)).append("'");
  if (why.ReadsAsLength == 0) return out.append(" is a control character, which no word holds");
  return out.append(" reads back as \"")
      .append(ShowCp437(why.ReadsAs, why.ReadsAsLength))
      .append("\"");
}

// "byte 0xE1 (ß) past the part shared with ...".
std::string NoCodeReason(std::uint8_t byte, WordBytes previous) {
  std::string out = "byte ";
  return out.append(ShowCp437Byte(byte))
      .append(" past the part shared with \"")
      .append(ShowCp437(previous.data(), previous.size()))
      .append("\", the word before it, cannot be stored");
}

}  // namespace

void LogNotKept(WordBytes word, std::uint32_t line, const KeptWord& check, WordBytes previous,
                DropLog& log) {
  if (!log.Wanted(DropReason::CannotBeStored, line)) {
    log.Count(DropReason::CannotBeStored);
    return;
  }
  log.Add({line, DropReason::CannotBeStored, ShowCp437(word.data(), word.size()),
           check.NoCode ? NoCodeReason(word[check.At], previous) : NotReadBackReason(check.Why)});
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
    if (kept > 0 && SameWord(WordOf(bytes, words[i]), WordOf(bytes, words[kept - 1]))) {
      repeats.Add(WordOf(bytes, words[i]), words[i].Line, words[kept - 1].Line);
      continue;
    }
    words[kept++] = words[i];
  }
  words.resize(kept);
}

WordRun MakeRun(const std::uint8_t* buffer, std::span<const WordEntry> words) {
  WordRun run;
  std::size_t size = 0;
  for (const WordEntry& entry : words) size += buffer[entry.End] + RecordHead;
  run.Bytes.resize(size);
  run.Marks.reserve((words.size() + RunMarkEvery - 1) / RunMarkEvery);
  std::uint8_t* const start = run.Bytes.data();
  std::uint8_t* out = start;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i % RunMarkEvery == 0) run.Marks.push_back(static_cast<std::size_t>(out - start));
    out = WriteRecord(out, WordOf(buffer, words[i]), words[i].Line);
  }
  run.Count = words.size();
  return run;
}

}  // namespace lexiform::prepare
