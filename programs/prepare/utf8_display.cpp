/*
 * Turns words and single characters into UTF-8 text for messages, with control characters made
 * visible. ShowSource picks the way by encoding, handing UTF-8 and code page 437 to their own
 * functions and decoding the others byte by byte. The functions share no state and return new
 * strings.
 */
#include "programs/prepare/utf8_display.h"

#include <cstdio>

#include "wordlist/code_page.h"

namespace lexiform::prepare {

namespace {

constexpr std::uint8_t kFirstPrintable = 0x20;
constexpr std::uint8_t kDelete = 0x7F;

bool IsControl(char32_t c) { return c < kFirstPrintable || c == kDelete; }
// Besides, the C1 controls of U+0080 to U+009F.
constexpr char32_t kLastControl = 0x9F;
bool IsControlCharacter(char32_t c) { return c <= kLastControl && (IsControl(c) || c >= 0x80); }

// An escape takes four characters and a NUL, so the 8 bytes are enough: 0x1B becomes \x1B.
void AppendEscaped(std::string& out, std::uint8_t byte) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", byte);
  out += hex;
}

}  // namespace

std::string ShowUtf8(const std::uint8_t* bytes, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    // Bytes of 0x80 or more are copied unchanged, which keeps characters of several bytes whole.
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

std::string ShowSource(SourceText form, const std::uint8_t* bytes, std::size_t count) {
  if (form == SourceText::Utf8) return ShowUtf8(bytes, count);
  if (form == SourceText::Cp437) return ShowCp437(bytes, count);
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    char32_t character = 0;
    // The decoding comes first because `character` means something only when it succeeded. In
    // latin1 the byte 0x85 decodes to U+0085, a control character, and is shown as \x85.
    if (DecodeSourceCharacter(form, bytes + i, count - i, character) == 0 ||
        IsControlCharacter(character)) {
      AppendEscaped(out, bytes[i]);
    } else {
      AppendUtf8(out, character);
    }
  }
  return out;
}

std::string ShowCharacterFirst(char32_t character) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  // The code stands alone here, so that the control character itself never reaches the terminal.
  if (IsControlCharacter(character)) return code;
  std::string out;
  AppendUtf8(out, character);
  return out + " " + code;
}

std::string ShowCharacter(char32_t character) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  std::string out = code;
  if (!IsControlCharacter(character)) {
    out += " (";
    AppendUtf8(out, character);
    out += ")";
  }
  return out;
}

std::string ShowCp437Byte(std::uint8_t byte) {
  char code[8];
  std::snprintf(code, sizeof code, "0x%02X", byte);
  // A control byte is escaped inside the brackets too: 7 gives "0x07 (\x07)".
  return std::string(code) + " (" + ShowCp437(&byte, 1) + ")";
}

}  // namespace lexiform::prepare
