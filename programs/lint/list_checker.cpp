#include "programs/lint/list_checker.h"

#include <algorithm>
#include <utility>

#include "dictionary/dictionary_format.h"
#include "programs/lint/escaped_bytes.h"
#include "programs/lint/utf8_scan.h"
#include "wordlist/code_page.h"
#include "wordlist/list_file.h"
#include "wordlist/word_order.h"

namespace lexiform::lint {

namespace {

constexpr char kLf = 0x0A;
constexpr char kConvertAdvice[] =
    "convert the list with sed 's/$/\\r/' "
    "(from UTF-8: iconv -f UTF-8 -t CP437 | sed 's/$/\\r/')";

// The capital letters with accents of code page 437: the Latin-1 capitals
// from U+00C0 to U+00DE, the multiplication sign aside.
constexpr char32_t kAccentedCapitalFirst = 0x00C0;
constexpr char32_t kAccentedCapitalLast = 0x00DE;
constexpr char32_t kMultiplicationSign = 0x00D7;

const std::array<bool, 256>& AccentedCapitals() {
  static const std::array<bool, 256> table = [] {
    std::array<bool, 256> out{};
    for (int byte = 0; byte < 256; ++byte) {
      char32_t c = Cp437ToUnicode(static_cast<std::uint8_t>(byte));
      out[byte] = c >= kAccentedCapitalFirst && c <= kAccentedCapitalLast &&
                  c != kMultiplicationSign;
    }
    return out;
  }();
  return table;
}

std::string Quoted(std::string_view bytes) {
  // Appended piece by piece: GCC 12 at -O3 takes "literal" + string for an
  // overlapping copy (-Wrestrict) and the release build would stop.
  std::string out(1, '"');
  out.append(ShowSafely(bytes)).append(1, '"');
  return out;
}

WordBytes BytesOf(const WordString& word) { return {word.Text(), word.Length()}; }

std::string LineRef(std::int64_t line) {
  return line == 0 ? std::string("the \"a\" the compiler writes before the list")
                   : "line " + std::to_string(line);
}

std::string NotReadBackDetail(const ReadBack& unread) {
  const std::string byte =
      "byte " + ShowByte(unread.Byte) + " at position " + std::to_string(unread.At + 1);
  const std::string_view readsAs(reinterpret_cast<const char*>(unread.ReadsAs),
                                 unread.ReadsAsLength);
  if (unread.Fault == ReadBackFault::ControlByte && readsAs.empty()) {
    return byte + " is a control character, which the dictionary gives back as no word";
  }
  return byte + " is read back from the dictionary as " + Quoted(readsAs) +
         ": the word does not come back as itself";
}

}  // namespace

ListChecker::ListChecker(FindingSink& sink, std::size_t seenBlockLimit)
    : seen_(seenBlockLimit), runs_(sink) {
  seen_.FindOrAdd(mirror_.PrevWord().View(), 0);
}

bool ListChecker::HasProblems() const {
  for (FindingKind kind : AllFindingKinds) {
    if (ClassOf(kind) == FindingClass::Problem && CountOf(kind) != 0) return true;
  }
  return false;
}

template <typename Describe>
void ListChecker::Add(FindingKind kind, Describe&& describe) {
  ++byKind_[static_cast<int>(kind)];
  if (runs_.Add(kind, counts_.Lines)) runs_.Describe(kind, describe());
}

void ListChecker::TakePiece(const WordString& piece) {
  if (!lineOpen_) {
    ++counts_.Lines;
    line_.clear();
    wordInLine_ = false;
  }
  line_.append(piece.View());

  WordString prev;
  prev.Assign(mirror_.PrevWord());
  PieceOutcome outcome = mirror_.Take(piece);
  if (outcome.Fate == LineFate::Word) {
    CheckWord(outcome, prev);
    wordInLine_ = true;
    prevLine_ = counts_.Lines;
  } else if (outcome.Fate == LineFate::SameAsPrevious) {
    CheckSkippedTwin(outcome);
  }
  counts_.Written = mirror_.Written();
  counts_.Counted = mirror_.Counted();
  lastPiece_ = outcome;

  lineOpen_ = piece.Length() == LineMax;
  if (!lineOpen_) EndLine();
}

void ListChecker::Finish() {
  if (lineOpen_) EndLine();
  lineOpen_ = false;
  runs_.Finish();
}

void ListChecker::CheckWord(const PieceOutcome& outcome, const WordString& prev) {
  const WordString& word = outcome.Word;
  std::string_view text = word.View();

  if (outcome.InvalidAt) {
    std::uint8_t at = *outcome.InvalidAt;
    Add(FindingKind::InvalidCharacter, [&] {
      return "byte " + ShowByte(word[at]) + " at position " + std::to_string(at + 1) +
             ", past the part shared with the previous word " + Quoted(prev.View()) +
             ", cannot be stored: the compiler stops here with \"Invalid character in word " +
             std::to_string(outcome.WordNumber) + "\"";
    });
    if (!counts_.StopLine) {
      counts_.StopLine = counts_.Lines;
      counts_.StopWordNumber = outcome.WordNumber;
    }
  }

  const ReadBack& unread = outcome.NotReadBack;
  // A run the compiler stops leaves no dictionary to read back, and an LF
  // in a word is a line end of LF alone, which that finding names.
  if (!unread.Ok() && !outcome.InvalidAt && unread.Byte != kLf) {
    Add(FindingKind::NotReadBack, [&] { return NotReadBackDetail(unread); });
  }

  if (CompareWords(BytesOf(word), BytesOf(prev)) < 0) {
    Add(FindingKind::OutOfOrder, [&] {
      return Quoted(text) + " comes before " + Quoted(prev.View()) + " of " +
             LineRef(prevLine_) +
             " in the order of words the index needs: lookups may miss the words out "
             "of order";
    });
  }

  if (auto first = seen_.FindOrAdd(text, counts_.Lines)) {
    Add(FindingKind::Duplicate, [&] {
      return Quoted(text) + " is the same word as " + LineRef(*first) +
             " after lower-casing: the compiler writes it again";
    });
  } else if (seen_.Full() && !counts_.RepeatCheckFullAt) {
    counts_.RepeatCheckFullAt = counts_.Lines;
  }

  const std::array<bool, 256>& capitals = AccentedCapitals();
  const std::uint8_t* capital = std::find_if(word.Text(), word.Text() + word.Length(),
                                             [&](std::uint8_t b) { return capitals[b]; });
  if (capital != word.Text() + word.Length()) {
    Add(FindingKind::AccentedCapital, [&] {
      return "byte " + ShowByte(*capital) +
             " is an accented capital, which the compiler does not lower: a word looked up "
             "in small letters does not find it";
    });
  }

  // The letters missing at one word always run on from each other.
  std::string missing = rows_.Take(word);
  if (!missing.empty()) {
    Add(FindingKind::MissingLetter, [&] {
      std::string letters = missing.size() == 1
                                ? std::string("word ") + missing.front()
                                : std::string("words ") + missing.front() + " to " + missing.back();
      return "no one-letter " + letters +
             " before this line: the next one-letter word opens row " + missing.substr(0, 1) +
             " instead, and every later row lags behind";
    });
  }
}

void ListChecker::CheckSkippedTwin(const PieceOutcome& outcome) {
  // The list's own "a" at the top repeats the word the compiler writes
  // first; that is how lists begin, not a mistake.
  if (prevLine_ == 0) return;
  Add(FindingKind::SkippedDuplicate, [&] {
    return Quoted(outcome.Word.View()) + " is the same word as " + LineRef(prevLine_) +
           " after lower-casing: the compiler skips it";
  });
}

void ListChecker::CheckShape() {
  std::size_t length = line_.size();
  auto lfCount = std::count(line_.begin(), line_.end(), kLf);
  if (lfCount > 0) {
    Add(FindingKind::LfLineEnd, [&] {
      return std::to_string(lfCount) +
             " line ends of LF alone: the compiler ends lines only at CR, "
             "so it sees almost no words; " +
             kConvertAdvice;
    });
  }

  if (length == 0) {
    Add(FindingKind::EmptyLine, [] { return std::string("the compiler skips it"); });
  } else if (length > static_cast<std::size_t>(LineMax)) {
    Add(FindingKind::LongLine, [&] {
      std::string detail = std::to_string(length) + " bytes, more than the " +
                           std::to_string(LineMax) +
                           " the compiler reads at once: it takes the line in pieces of " +
                           std::to_string(LineMax) + " and skips those";
      if (wordInLine_) {
        detail += "; the last piece, " + Quoted(lastPiece_.Word.View()) +
                  ", is written as a word of its own";
      }
      return detail;
    });
  } else if (length > MaxWordLength) {
    Add(FindingKind::SkippedLine, [&] {
      return std::to_string(length) + " bytes, more than the " + std::to_string(MaxWordLength) +
             " a word may have: the compiler skips the line";
    });
  }

  if (auto sequence = FindUtf8Sequence(line_)) {
    Add(FindingKind::Utf8Bytes, [&] {
      return "bytes " +
             ShowSafely(std::string_view(line_).substr(sequence->Offset, sequence->Length)) +
             " look like UTF-8, but the compiler reads code page 437: "
             "convert the list with iconv -f UTF-8 -t CP437";
    });
  }
}

void ListChecker::EndLine() {
  CheckShape();
  runs_.EndLine(line_);
}

}  // namespace lexiform::lint
