#include "programs/prepare/hunspell_list.h"

#include <cstring>

namespace lexiform::prepare {

namespace {

constexpr std::uint8_t kLf = 0x0A;
constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kTab = 0x09;
constexpr std::uint8_t kSlash = '/';
constexpr std::uint8_t kBackslash = '\\';
constexpr std::uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
// Lines after the count looked at, and the share of them with flags that
// makes the file a dictionary.
constexpr std::size_t kSampledLines = 1000;
constexpr std::size_t kFlaggedShare = 10;

bool IsLineEnd(std::uint8_t c) { return c == kLf || c == kCr; }
bool IsBlank(std::uint8_t c) { return c == ' ' || c == kTab || c == '\v' || c == '\f'; }

std::size_t AfterByteOrderMark(const std::uint8_t* bytes, std::size_t size) {
  const bool mark = size >= sizeof kByteOrderMark &&
                    std::memcmp(bytes, kByteOrderMark, sizeof kByteOrderMark) == 0;
  return mark ? sizeof kByteOrderMark : 0;
}

// The end of the line that begins at `at`, and where the next one begins.
std::size_t LineEnd(const std::uint8_t* bytes, std::size_t size, std::size_t at) {
  while (at < size && !IsLineEnd(bytes[at])) ++at;
  return at;
}
std::size_t NextLine(const std::uint8_t* bytes, std::size_t size, std::size_t end) {
  if (end < size && bytes[end] == kCr && end + 1 < size && bytes[end + 1] == kLf) return end + 2;
  return end < size ? end + 1 : end;
}

// Whether [begin, end) holds only a number, white space around it.
bool IsCountLine(const std::uint8_t* bytes, std::size_t begin, std::size_t end) {
  while (begin < end && IsBlank(bytes[begin])) ++begin;
  while (end > begin && IsBlank(bytes[end - 1])) --end;
  if (begin == end) return false;
  for (std::size_t i = begin; i < end; ++i) {
    if (bytes[i] < '0' || bytes[i] > '9') return false;
  }
  return true;
}

// Where the flags of the line [begin, end) begin ('/'), or `end`.
std::size_t FlagsAt(const std::uint8_t* bytes, std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end; ++i) {
    if (bytes[i] == kBackslash && i + 1 < end && bytes[i + 1] == kSlash) {
      ++i;
    } else if (bytes[i] == kSlash) {
      return i;
    }
  }
  return end;
}

// A word, then '/' and at least one flag byte that is not white space.
bool HasFlags(const std::uint8_t* bytes, std::size_t begin, std::size_t end) {
  const std::size_t slash = FlagsAt(bytes, begin, end);
  return slash > begin && slash + 1 < end && !IsBlank(bytes[slash + 1]);
}

}  // namespace

bool IsHunspellDictionary(const std::uint8_t* bytes, std::size_t size) {
  std::size_t at = AfterByteOrderMark(bytes, size);
  std::size_t end = LineEnd(bytes, size, at);
  if (!IsCountLine(bytes, at, end)) return false;
  std::size_t lines = 0;
  std::size_t flagged = 0;
  for (at = NextLine(bytes, size, end); at < size && lines < kSampledLines;
       at = NextLine(bytes, size, end)) {
    end = LineEnd(bytes, size, at);
    ++lines;
    if (HasFlags(bytes, at, end)) ++flagged;
  }
  return flagged > 0 && flagged * kFlaggedShare >= lines;
}

HunspellStems TakeHunspellStems(std::uint8_t* bytes, std::size_t size) {
  HunspellStems out;
  std::size_t write = AfterByteOrderMark(bytes, size);
  std::size_t at = write;
  bool first = true;
  while (at < size) {
    const std::size_t end = LineEnd(bytes, size, at);
    const std::size_t next = NextLine(bytes, size, end);
    std::size_t wordEnd = at;
    if (first && IsCountLine(bytes, at, end)) {
      out.CountLine = true;
    } else {
      wordEnd = FlagsAt(bytes, at, end);
      if (wordEnd < end) ++out.Flagged;
      for (std::size_t i = at; i < wordEnd; ++i) {
        if (bytes[i] == kTab) {
          wordEnd = i;
          break;
        }
      }
    }
    first = false;
    // The word, unescaped, then the line's own end.
    for (std::size_t i = at; i < wordEnd; ++i) {
      if (bytes[i] == kBackslash && i + 1 < wordEnd && bytes[i + 1] == kSlash) ++i;
      bytes[write++] = bytes[i];
    }
    for (std::size_t i = end; i < next; ++i) bytes[write++] = bytes[i];
    at = next;
  }
  out.Size = write;
  return out;
}

HunspellStemSource::HunspellStemSource(ListSource& source, const std::uint8_t* start,
                                       std::size_t size)
    : source_(source) {
  markLeft_ = AfterByteOrderMark(start, size);
  const std::size_t end = LineEnd(start, size, markLeft_);
  skipCount_ = IsCountLine(start, markLeft_, end);
  stems_.CountLine = skipCount_;
}

void HunspellStemSource::Take(std::uint8_t c, std::uint8_t*& out) {
  if (markLeft_ > 0) {
    --markLeft_;
    *out++ = c;
    return;
  }
  if (IsLineEnd(c)) {
    if (escape_ && !skipping_) *out++ = kBackslash;
    if (flagged_) ++stems_.Flagged;
    skipCount_ = skipping_ = flagged_ = escape_ = false;
    *out++ = c;
    return;
  }
  if (skipCount_) return;
  // A backslash before '/' escapes it, in the word or past a tab alike.
  if (escape_) {
    escape_ = false;
    if (c == kSlash) {
      if (!skipping_) *out++ = c;
      return;
    }
    if (!skipping_) *out++ = kBackslash;
  }
  if (c == kBackslash) {
    escape_ = true;
  } else if (c == kSlash) {
    if (!flagged_) flagged_ = true;
    skipping_ = true;
  } else if (c == kTab) {
    skipping_ = true;
  } else if (!skipping_) {
    *out++ = c;
  }
}

Status HunspellStemSource::Read(std::uint8_t* into, std::size_t room, std::size_t& got) {
  // The stems are worked out in place: they take no more room than the
  // dictionary's bytes, but for a backslash held back from the read
  // before, which the first byte of this one may add to; it gets a byte
  // of room of its own, or, with room for one byte only, a byte is taken
  // alone and what does not fit is given next time. Read again until some
  // are left or the dictionary ends.
  if (carried_) {
    into[0] = carry_;
    carried_ = false;
    got = 1;
    return 0;
  }
  do {
    const std::size_t reserve = escape_ ? 1 : 0;
    std::uint8_t alone[2];
    std::uint8_t* const to = room > reserve ? into : alone;
    if (Status status = source_.Read(to + reserve, room > reserve ? room - reserve : 1, got)) {
      return status;
    }
    if (got == 0) {
      if (escape_ && !skipping_) {
        into[0] = kBackslash;
        got = 1;
      }
      escape_ = false;
      if (flagged_) ++stems_.Flagged;
      flagged_ = false;
      return 0;
    }
    std::uint8_t* out = to;
    for (std::size_t i = 0; i < got; ++i) Take(to[reserve + i], out);
    got = static_cast<std::size_t>(out - to);
    if (to == alone && got > 0) {
      into[0] = alone[0];
      if (got > 1) {
        carry_ = alone[1];
        carried_ = true;
      }
      got = 1;
    }
  } while (got == 0);
  return 0;
}

}  // namespace lexiform::prepare
