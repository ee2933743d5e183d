// Test helper: generated word lists, as a word list would hold them and as
// the compiler accepts them.
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/accent_fold.h"

namespace lexiform::testing {

// Bytes of the words of two or more bytes. Plain: letters (often), the
// accented bytes 0x80 to 0xA8 and signs whose codes overlap nothing.
inline const std::string kPlainAlphabet =
    "abcdefghijklmnopqrstuvwxyzeeaaiioonnrrsstt'-"
    "\x80\x81\x82\x83\x84\x85\x87\x88\x8A\x8B\x91\x93\x94\x96\x9A\xA0\xA1\xA4\xA8";
// Plain, and the digits and signs that share their codes with accents.
inline const std::string kDigitAlphabet = kPlainAlphabet + "0123456789:;<=>?@";
// Everything a tail can hold but the line-end bytes and 0x00 (a tail of
// that byte alone reads as an empty tail, and the words after it can then
// take over more bytes than the reader has).
inline const std::string kOverlappingAlphabet =
    kDigitAlphabet + "\x01\x05\x09\x0C\x1A\x1B !\"#$%&()*+^";

// `count` lines of 1 to 12 bytes drawn from `alphabet`; lines of one byte
// are letters, except that `oneByte` gives their bytes when not empty.
inline std::vector<std::string> RandomWords(std::mt19937& random, int count,
                                            const std::string& alphabet,
                                            const std::string& oneByte = "") {
  std::vector<std::string> out;
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  const std::string& single = oneByte.empty() ? letters : oneByte;
  for (int i = 0; i < count; ++i) {
    std::size_t length = 1 + random() % 12;
    std::string word;
    if (length == 1) {
      word.push_back(single[random() % single.size()]);
    } else {
      for (std::size_t j = 0; j < length; ++j) word.push_back(alphabet[random() % alphabet.size()]);
    }
    // Now and then a word that shares a beginning with the one before.
    if (!out.empty() && random() % 3 == 0 && out.back().size() > 1) {
      word = out.back().substr(0, 1 + random() % out.back().size()) + word.substr(1);
      if (word.size() == 1) word += "s";
    }
    if (!out.empty() && random() % 5 == 0) word = out.back() + "s";
    out.push_back(word);
  }
  return out;
}

// The lines the compiler accepts, in order: A to Z lowered, 1 to 30 bytes,
// each different from the one before (the seed "a" before the first).
inline std::vector<std::string> AcceptedWords(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  std::string prev = "a";
  for (std::string line : lines) {
    for (char& c : line) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (line.empty() || line.size() > 30 || line == prev) continue;
    out.push_back(line);
    prev = line;
  }
  return out;
}

inline std::string FoldedKey(std::string_view word) {
  std::string key(word);
  for (char& c : key) c = static_cast<char>(AccentFold(static_cast<std::uint8_t>(c)));
  return key;
}

// A list the index can be trusted for: plain words of letters and accents,
// the one-letter words a to z, in alphabetical order after folding.
inline std::vector<std::string> AlphabeticalList(std::mt19937& random, int count) {
  std::vector<std::string> words = RandomWords(random, count, kPlainAlphabet);
  words.erase(std::remove_if(words.begin(), words.end(),
                             [](const std::string& w) {
                               std::uint8_t first = AccentFold(static_cast<std::uint8_t>(w[0]));
                               return w.size() == 1 || first < 'a' || first > 'z';
                             }),
              words.end());
  for (char c = 'a'; c <= 'z'; ++c) words.emplace_back(1, c);
  std::stable_sort(words.begin(), words.end(), [](const std::string& x, const std::string& y) {
    return FoldedKey(x) < FoldedKey(y);
  });
  return AcceptedWords(words);
}

}  // namespace lexiform::testing
