// The compiler's console text and byte dumps, as end-to-end tests expect
// them.
#pragma once

#include <cstdio>
#include <string>

#include "driver/console.h"

namespace lexiform::testing {

inline const std::string kBannerLine = std::string(BannerText) + ConsoleLineEnd;
inline const std::string kUsageLine = std::string(UsageText) + ConsoleLineEnd;
// Bytes of the dictionary's header.
inline constexpr std::size_t kDictionaryHeader = 2704;

// The closing line for `count` counted words.
inline std::string ClosingLine(int count) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%*d%s%s", CountWidth, count, ClosingSuffix,
                ConsoleLineEnd);
  return buffer;
}

// One progress display: the count right-aligned in CountWidth characters,
// then a backspace for each character shown.
inline std::string ProgressDisplay(int count) {
  char buffer[32];
  const int shown = std::snprintf(buffer, sizeof buffer, "%*d", CountWidth, count);
  return buffer + std::string(static_cast<std::size_t>(shown), '\b');
}

// The whole console of a completed run that counted `count` words: the
// banner, a progress display at every multiple of 92, the closing line.
inline std::string CompletedConsole(int count) {
  constexpr int kProgressEvery = 92;
  std::string out = kBannerLine;
  for (int shown = kProgressEvery; shown <= count; shown += kProgressEvery) {
    out += ProgressDisplay(shown);
  }
  return out + ClosingLine(count);
}

// Bytes as upper-case hex pairs, each followed by a space.
inline std::string Hex(const std::string& bytes) {
  std::string out;
  char b[4];
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%02X ", c);
    out += b;
  }
  return out;
}

}  // namespace lexiform::testing
