#include "speller/text_words.h"

#include <array>

#include "wordlist/code_page.h"

namespace lexiform {

namespace {

constexpr char32_t kApostrophe = U'\'';
constexpr char32_t kRightQuote = U'\u2019';
constexpr char32_t kHyphen = U'-';
constexpr char32_t kNoBreakSpace = U'\u00A0';

struct LetterRange {
  char32_t First;
  char32_t Last;
};
// Ranges of letters beyond ASCII; the signs inside them (× ÷) are taken
// out by IsWordLetter.
constexpr LetterRange kLetterRanges[] = {
    {0x00AA, 0x00AA}, {0x00B5, 0x00B5}, {0x00BA, 0x00BA}, {0x00C0, 0x024F},
    {0x0250, 0x02AF}, {0x0370, 0x03FF}, {0x0400, 0x052F}, {0x1E00, 0x1FFF},
};

bool IsJoiner(char32_t c) { return c == kApostrophe || c == kRightQuote || c == kHyphen; }

// What each ASCII character is to a word, looked up rather than worked out.
constexpr std::uint8_t kLetterKind = 1;
constexpr std::uint8_t kDigitKind = 2;
constexpr std::uint8_t kSpaceKind = 4;
constexpr auto kAsciiKinds = [] {
  std::array<std::uint8_t, 0x80> kinds{};
  for (int c = 0; c < 0x80; ++c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) kinds[c] = kLetterKind;
    if (c >= '0' && c <= '9') kinds[c] = kDigitKind;
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) kinds[c] = kSpaceKind;
  }
  return kinds;
}();

bool IsAsciiAlnum(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool StartsWithLowered(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) != static_cast<unsigned char>(start[i])) return false;
  }
  return true;
}

// A URL: a scheme's "://", or "www." or "mailto:" at the start (after
// opening punctuation). An e-mail address: an "@" with a letter or digit
// before it and a "." somewhere after it. All of these are ASCII, so the
// bytes tell (a byte of a longer character before "@" counts as a letter).
bool IsUrlOrAddress(std::string_view chunk) {
  std::size_t start = 0;
  while (start < chunk.size() && static_cast<unsigned char>(chunk[start]) < 0x80 &&
         !IsAsciiAlnum(static_cast<unsigned char>(chunk[start]))) {
    ++start;
  }
  const std::string_view rest = chunk.substr(start);
  if (StartsWithLowered(rest, "www.") || StartsWithLowered(rest, "mailto:")) return true;
  if (chunk.find("://") != std::string_view::npos) return true;
  for (std::size_t at = chunk.find('@', 1); at != std::string_view::npos && at + 1 < chunk.size();
       at = chunk.find('@', at + 1)) {
    const auto before = static_cast<unsigned char>(chunk[at - 1]);
    if (!IsAsciiAlnum(before) && before < 0x80) continue;
    const std::size_t dot = chunk.find('.', at + 1);
    if (dot != std::string_view::npos && dot + 1 < chunk.size()) return true;
  }
  return false;
}

}  // namespace

TextCharacter DecodeTextCharacter(const std::uint8_t* bytes, std::size_t count,
                                  TextEncodingOfWords encoding) {
  TextCharacter c;
  if (encoding == TextEncodingOfWords::Cp437) {
    c.Code = Cp437ToUnicode(bytes[0]);
    return c;
  }
  if (bytes[0] < 0x80) {
    c.Code = bytes[0];
    return c;
  }
  const int length = DecodeUtf8(bytes, count, c.Code);
  if (length == 0) {
    c.Code = bytes[0];
    c.Valid = false;
    return c;
  }
  c.Bytes = static_cast<std::uint8_t>(length);
  return c;
}

bool IsWordLetter(char32_t c) {
  if (c < 0x80) return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
  if (c == 0x00D7 || c == 0x00F7) return false;
  for (const LetterRange& range : kLetterRanges) {
    if (c >= range.First && c <= range.Last) return true;
  }
  return false;
}

bool IsSpaceCharacter(char32_t c) {
  return c == U' ' || (c >= 0x09 && c <= 0x0D) || c == kNoBreakSpace || c == 0x2028 || c == 0x3000 ||
         (c >= 0x2000 && c <= 0x200A);
}

std::size_t FindTextWords(std::string_view piece, TextEncodingOfWords encoding, const TextWordOptions& options,
                          std::vector<TextWord>& words) {
  words.clear();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(piece.data());
  const std::size_t n = piece.size();
  // Most text is ASCII: such a byte is its character, without decoding.
  const auto at = [&](std::size_t pos) {
    if (bytes[pos] < 0x80) {
      TextCharacter c;
      c.Code = bytes[pos];
      return c;
    }
    return DecodeTextCharacter(bytes + pos, n - pos, encoding);
  };
  const auto space = [](const TextCharacter& c) {
    return c.Code < 0x80 ? (kAsciiKinds[c.Code] & kSpaceKind) != 0 : c.Valid && IsSpaceCharacter(c.Code);
  };
  const auto letter = [](const TextCharacter& c) {
    return c.Code < 0x80 ? (kAsciiKinds[c.Code] & kLetterKind) != 0 : c.Valid && IsWordLetter(c.Code);
  };
  const auto alnum = [&](const TextCharacter& c) {
    return c.Code < 0x80 ? (kAsciiKinds[c.Code] & (kLetterKind | kDigitKind)) != 0 : letter(c);
  };
  std::size_t column = 0;
  std::size_t pos = 0;
  while (pos < n) {
    TextCharacter c = at(pos);
    if (space(c)) {
      pos += c.Bytes;
      ++column;
      continue;
    }
    // One whitespace-separated piece at a time, read once: its words are
    // taken back if it turns out to be a URL or an address, which only a
    // piece holding ':' or '@' or beginning with "www." can be.
    const std::size_t start = pos;
    const std::size_t firstWord = words.size();
    bool marked = false;
    while (pos < n) {
      c = at(pos);
      if (space(c)) break;
      if (!alnum(c)) {
        marked = marked || c.Code == U':' || c.Code == U'@';
        pos += c.Bytes;
        ++column;
        continue;
      }
      TextWord word;
      word.Offset = pos;
      word.Column = column;
      bool digit = false;
      // Letters (and digits) and the joiners between two of them.
      while (pos < n) {
        c = at(pos);
        if (alnum(c)) {
          digit = digit || !letter(c);
        } else if (!(c.Valid && IsJoiner(c.Code) && pos + c.Bytes < n && alnum(at(pos + c.Bytes)))) {
          break;
        }
        pos += c.Bytes;
        ++column;
        ++word.Characters;
      }
      word.Length = pos - word.Offset;
      word.HasDigit = digit;
      if (!digit || options.CheckAll) words.push_back(word);
    }
    if (!options.CheckAll && (marked || StartsWithLowered(piece.substr(start, pos - start), "www.") ||
                              (start < n && !IsAsciiAlnum(bytes[start]))) &&
        IsUrlOrAddress(piece.substr(start, pos - start))) {
      words.resize(firstWord);
    }
  }
  return column;
}

void DecodeTextWord(std::string_view text, TextEncodingOfWords encoding, std::u32string& out) {
  out.clear();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  for (std::size_t pos = 0; pos < text.size();) {
    const TextCharacter c = DecodeTextCharacter(bytes + pos, text.size() - pos, encoding);
    out.push_back(c.Code);
    pos += c.Bytes;
  }
}

std::size_t PieceEnd(std::string_view bytes, std::size_t limit) {
  if (bytes.size() <= limit) return bytes.size();
  for (std::size_t end = limit; end > 0; --end) {
    const char c = bytes[end - 1];
    if (c == ' ' || c == '\t') return end;
  }
  // No space: the cut falls before a UTF-8 continuation byte, never inside
  // a character.
  std::size_t end = limit;
  while (end > 1 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
  return end;
}

}  // namespace lexiform
