#include "programs/prepare/utf8_display.h"

#include <cstdio>

#include "wordlist/code_page.h"

namespace lexiform::prepare {

namespace {

constexpr std::uint8_t kFirstPrintable = 0x20;
constexpr std::uint8_t kDelete = 0x7F;

bool IsControl(char32_t c) { return c < kFirstPrintable || c == kDelete; }

void AppendEscaped(std::string& out, std::uint8_t byte) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", byte);
  out += hex;
}

}  // namespace

std::string ShowUtf8(const std::uint8_t* bytes, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (IsControl(bytes[i])) {
      AppendEscaped(out, bytes[i]);
    } else {
      out += static_cast<char>(bytes[i]);
    }
  }
  return out;
}

std::string ShowCp437(const std::uint8_t* bytes, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (IsControl(bytes[i])) {
      AppendEscaped(out, bytes[i]);
    } else {
      AppendUtf8(out, Cp437ToUnicode(bytes[i]));
    }
  }
  return out;
}

std::string ShowCharacter(char32_t character) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  std::string out = code;
  if (!IsControl(character)) {
    out += " (";
    AppendUtf8(out, character);
    out += ")";
  }
  return out;
}

std::string ShowCp437Byte(std::uint8_t byte) {
  char code[8];
  std::snprintf(code, sizeof code, "0x%02X", byte);
  return std::string(code) + " (" + ShowCp437(&byte, 1) + ")";
}

}  // namespace lexiform::prepare
