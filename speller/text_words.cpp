/*
 * Splits a piece of text into the words a spelling checker should look at. FindTextWords decodes
 * the whole piece into characters first, then takes it one whitespace-separated part at a time,
 * asks IsUrlOrAddress whether that part is to be left out, and gathers runs of letters and digits
 * with the joiners inside them. Byte offsets are the sum of the decoded characters' Bytes, so the
 * decoder's widths decide where each word is cut out of the text. PieceEnd works on raw bytes
 * instead, choosing where a long line may be divided.
 */
#include "speller/text_words.h"

#include "wordlist/code_page.h"

namespace lexiform {

namespace {

constexpr char32_t kApostrophe = U'\'';
constexpr char32_t kRightQuote = U'\u2019';
constexpr char32_t kHyphen = U'-';
constexpr char32_t kNoBreakSpace = U'\u00A0';

// Both ends belong to the range, so a single letter is written with First equal to Last.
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

bool IsDigitCharacter(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsJoiner(char32_t c) { return c == kApostrophe || c == kRightQuote || c == kHyphen; }

char32_t LowerAscii(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }

// Only the characters of the text are lowered, so `text` has to be given in lower case. `from`
// must not exceed `to`, as the difference is unsigned.
bool StartsWith(const std::vector<TextCharacter>& chars, std::size_t from, std::size_t to,
                std::u32string_view text) {
  if (to - from < text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (LowerAscii(chars[from + i].Code) != text[i]) return false;
  }
  return true;
}

// A URL: a scheme's "://", or "www." or "mailto:" at the start (after
// opening punctuation). An e-mail address: an "@" with a letter or digit
// before it and a "." somewhere after it.
bool IsUrlOrAddress(const std::vector<TextCharacter>& chars, std::size_t from, std::size_t to) {
  std::size_t start = from;
  while (start < to && !IsWordLetter(chars[start].Code) && !IsDigitCharacter(chars[start].Code)) ++start;
  if (StartsWith(chars, start, to, U"www.") || StartsWith(chars, start, to, U"mailto:")) return true;
  // The "://" counts anywhere in the part, not just near its start. Writing i + 2 < to, with
  // nothing subtracted from `to`, keeps parts shorter than three characters from wrapping round.
  for (std::size_t i = from; i + 2 < to; ++i) {
    if (chars[i].Code == U':' && chars[i + 1].Code == U'/' && chars[i + 2].Code == U'/') return true;
  }
  // Begins at the second character because the one before the "@" is examined.
  for (std::size_t i = from + 1; i + 1 < to; ++i) {
    if (chars[i].Code != U'@') continue;
    const char32_t before = chars[i - 1].Code;
    if (!IsWordLetter(before) && !IsDigitCharacter(before)) continue;
    for (std::size_t j = i + 1; j + 1 < to; ++j) {
      if (chars[j].Code == U'.') return true;
    }
  }
  return false;
}

}  // namespace

TextCharacter DecodeTextCharacter(const std::uint8_t* bytes, std::size_t count,
                                  TextEncodingOfWords encoding) {
  // The defaults, one byte and valid, are already right for code page 437 and for ASCII, so those
  // branches set only Code.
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
  // A byte that cannot be decoded becomes a character of its own. Bytes stays 1, so decoding
  // resumes at the very next byte, and Valid tells it from a real character with the same number:
  // a stray 0xE9 must not pass for the letter U+00E9.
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
  // Both signs lie inside 0x00C0 to 0x024F, so they have to be turned away before the ranges are
  // searched.
  if (c == 0x00D7 || c == 0x00F7) return false;
  for (const LetterRange& range : kLetterRanges) {
    if (c >= range.First && c <= range.Last) return true;
  }
  return false;
}

// The no-break space separates words here like an ordinary one; 0x09 to 0x0D takes in tab, line
// feed and carriage return.
bool IsSpaceCharacter(char32_t c) {
  return c == U' ' || (c >= 0x09 && c <= 0x0D) || c == kNoBreakSpace || c == 0x2028 || c == 0x3000 ||
         (c >= 0x2000 && c <= 0x200A);
}

void FindTextWords(std::string_view piece, TextEncodingOfWords encoding, const TextWordOptions& options,
                   std::vector<TextWord>& words, std::vector<TextCharacter>& chars) {
  words.clear();
  chars.clear();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(piece.data());
  // Each character takes at least one byte, so the loop ends, and the decoder is never called with
  // a count of 0.
  for (std::size_t at = 0; at < piece.size();) {
    TextCharacter c = DecodeTextCharacter(bytes + at, piece.size() - at, encoding);
    chars.push_back(c);
    at += c.Bytes;
  }
  // Code holds the raw byte when a character is invalid, and that number may fall among the
  // letters or spaces. The tests below therefore ask for validity first.
  const auto valid = [&](std::size_t i) { return chars[i].Valid; };
  const auto letter = [&](std::size_t i) { return valid(i) && IsWordLetter(chars[i].Code); };
  const auto alnum = [&](std::size_t i) { return letter(i) || (valid(i) && IsDigitCharacter(chars[i].Code)); };
  std::size_t offset = 0;  // byte offset of chars[i]
  // Counts characters while `offset` counts bytes; whatever moves one must move the other, or
  // later words are cut out at the wrong place.
  std::size_t i = 0;
  const std::size_t n = chars.size();
  while (i < n) {
    // One whitespace-separated piece at a time.
    while (i < n && valid(i) && IsSpaceCharacter(chars[i].Code)) offset += chars[i++].Bytes;
    // An invalid byte is no space and stays in the part. After trailing spaces the part is empty
    // (end == i), which IsUrlOrAddress answers with false and the inner loop passes by.
    std::size_t end = i;
    while (end < n && !(valid(end) && IsSpaceCharacter(chars[end].Code))) ++end;
    // A part that is to be skipped is still walked word by word below, because that walk is what
    // carries `offset` and `i` past it.
    const bool skipWhole = !options.CheckAll && IsUrlOrAddress(chars, i, end);
    while (i < end) {
      if (!alnum(i)) {
        offset += chars[i++].Bytes;
        continue;
      }
      TextWord word;
      word.Offset = offset;
      word.Column = i;
      std::size_t wordEnd = i;
      std::size_t wordBytes = 0;
      bool digit = false;
      // Letters (and digits) and the joiners between two of them.
      while (wordEnd < end) {
        // A run starts on a letter or digit, and a joiner is taken only when another follows, so a
        // word neither begins nor ends with a joiner nor holds two in a row: "rock--roll" gives
        // "rock" and "roll".
        if (alnum(wordEnd)) {
          digit = digit || !letter(wordEnd);
          wordBytes += chars[wordEnd++].Bytes;
        } else if (valid(wordEnd) && IsJoiner(chars[wordEnd].Code) && wordEnd + 1 < end && alnum(wordEnd + 1)) {
          wordBytes += chars[wordEnd++].Bytes;
        } else {
          break;
        }
      }
      word.Length = wordBytes;
      word.Characters = wordEnd - i;
      word.HasDigit = digit;
      if (!skipWhole && (!digit || options.CheckAll)) words.push_back(word);
      offset += wordBytes;
      i = wordEnd;
    }
  }
}

std::size_t PieceEnd(std::string_view bytes, std::size_t limit) {
  // Past this check bytes[limit] exists, which the search for a character boundary at the bottom
  // reads.
  if (bytes.size() <= limit) return bytes.size();
  // The space stays with the leading part: for "ab cd ef" and a limit of 4 the scan sees "c", then
  // the space, and returns 3.
  for (std::size_t end = limit; end > 0; --end) {
    const char c = bytes[end - 1];
    if (c == ' ' || c == '\t') return end;
  }
  // No space: the cut falls before a UTF-8 continuation byte, never inside
  // a character.
  std::size_t end = limit;
  while (end > 1 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
  // With a limit of 4, "abc" followed by a two-byte letter is cut at 3, since the byte at 4
  // continues that letter. The loop stops at 1, so the cut never shrinks to nothing.
  return end;
}

}  // namespace lexiform
