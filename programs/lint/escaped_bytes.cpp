/*
 * Turns raw bytes into printable ASCII one at a time, so the result does not depend on any text
 * encoding.
 */
#include "programs/lint/escaped_bytes.h"

#include <cstdio>

namespace lexiform::lint {

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kLastPrintable = 0x7E;
constexpr char kCutMark[] = "...";

}  // namespace

std::string ShowByte(unsigned char byte) {
  if (byte >= kFirstPrintable && byte <= kLastPrintable && byte != '\\') {
    return std::string(1, static_cast<char>(byte));
  }
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\x%02X", byte);
  return escape;
}

std::string ShowSafely(std::string_view bytes, std::size_t limit) {
  std::string out;
  // The limit counts input bytes, not characters shown: 100 bytes can become 400 characters, with
  // the cut mark on top.
  std::size_t shown = bytes.size() < limit ? bytes.size() : limit;
  for (std::size_t i = 0; i < shown; ++i) {
    out += ShowByte(static_cast<unsigned char>(bytes[i]));
  }
  if (shown < bytes.size()) out += kCutMark;
  return out;
}

}  // namespace lexiform::lint
