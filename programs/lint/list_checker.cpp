#include "programs/lint/list_checker.h"

#include <algorithm>
#include <utility>

#include "dictionary/dictionary_format.h"
#include "dictionary/storable_word.h"
#include "programs/lint/escaped_bytes.h"
#include "programs/lint/utf8_scan.h"
#include "wordlist/code_page.h"
#include "wordlist/list_file.h"
#include "wordlist/word_order.h"

namespace lexiform::lint {

namespace {

constexpr char kLf = 0x0A;
// lexiform-prepare makes the compiler's list from a list as users keep
// it: any line ends, UTF-8, any order.
constexpr char kConvertAdvice[] =
    "make the compiler's list with lexiform-prepare LIST OUTPUT, which takes any line ends "
    "and UTF-8";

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

ListChecker::ListChecker(FindingSink& sink, std::size_t seenBlockLimit, EarlierPieces* earlier)
    : seenBlockLimit_(seenBlockLimit), earlier_(earlier), runs_(sink) {
  if (earlier_ == nullptr) StartGathering();
}

void ListChecker::StartGathering() {
  seen_.emplace(seenBlockLimit_);
  CompileMirror mirror;
  Remember(mirror.PrevWord().View(), 0);
  if (earlier_ == nullptr || pieces_ <= 1) return;
  // The earlier pieces again, their lines counted as TakePiece counts them.
  std::int64_t line = 0;
  bool open = false;
  failure_ = earlier_->Replay(pieces_ - 1, [&](const WordString& piece) {
    if (!open) ++line;
    open = piece.Length() == LineMax;
    if (mirror.Take(piece).Fate == LineFate::Word) Remember(mirror.Piece().View(), line);
  });
}

void ListChecker::Remember(std::string_view word, std::int64_t line) {
  if (!seen_->FindOrAdd(word, line) && seen_->Full() && !counts_.RepeatCheckFullAt) {
    counts_.RepeatCheckFullAt = line;
  }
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
  ++pieces_;
  const bool wholeLine = !lineOpen_ && piece.Length() < LineMax;
  if (!lineOpen_) {
    ++counts_.Lines;
    wordInLine_ = false;
  }
  // Nearly every line is one piece, which the shape can look at in place,
  // and nearly every such piece holds only plain word bytes, which answer
  // the shape's questions and the word's rules at once.
  const bool plain = wholeLine && AllPlainWordBytes(piece);
  if (plain) {
    shape_.TakePlain(piece.View());
  } else if (wholeLine) {
    shape_.TakeWhole(piece.View());
  } else {
    if (!lineOpen_) shape_.Start();
    shape_.Take(piece.View());
  }

  PieceOutcome outcome = mirror_.Take(piece, plain);
  if (outcome.Fate == LineFate::Word) {
    CheckWord(outcome, mirror_.Piece(), mirror_.Before());
    wordInLine_ = true;
    prevLine_ = counts_.Lines;
  } else if (outcome.Fate == LineFate::SameAsPrevious) {
    CheckSkippedTwin();
  }
  counts_.Written = mirror_.Written();
  counts_.Counted = mirror_.Counted();

  lineOpen_ = piece.Length() == LineMax;
  if (!lineOpen_) EndLine();
}

void ListChecker::Finish() {
  if (lineOpen_) EndLine();
  lineOpen_ = false;
  runs_.Finish();
}

void ListChecker::CheckWord(const PieceOutcome& outcome, const WordString& word,
                            const WordString& prev) {
  std::string_view text = word.View();

  CheckAcceptance(outcome, word, prev);

  const ReadBack& unread = outcome.NotReadBack;
  // A run the compiler stops leaves no dictionary to read back, and an LF
  // in a word is a line end of LF alone, which that finding names.
  if (!unread.Ok() && !outcome.InvalidAt && unread.Byte != kLf) {
    Add(FindingKind::NotReadBack, [&] { return NotReadBackDetail(unread); });
  }

  if (CompareWordsAfterShared(BytesOf(word), BytesOf(prev), outcome.Shared) < 0) {
    Add(FindingKind::OutOfOrder, [&] {
      return Quoted(text) + " comes before " + Quoted(prev.View()) + " of " +
             LineRef(prevLine_) +
             " in the order of words the index needs: lookups may miss the words out "
             "of order";
    });
    // Every word so far came after the one before it, so none repeated
    // another; from here on a word may repeat any earlier one.
    if (!seen_) StartGathering();
  }
  if (seen_) CheckRepeat(text);

  // Every accented capital is a byte of 0x80 or more, which no plain word
  // holds.
  const std::array<bool, 256>& capitals = AccentedCapitals();
  const std::uint8_t* capital =
      outcome.Plain ? word.Text() + word.Length()
                    : std::find_if(word.Text(), word.Text() + word.Length(),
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

void ListChecker::CheckAcceptance(const PieceOutcome& outcome, const WordString& word,
                                  const WordString& prev) {
  if (!outcome.InvalidAt) return;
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

void ListChecker::CheckRepeat(std::string_view word) {
  if (auto first = seen_->FindOrAdd(word, counts_.Lines)) {
    Add(FindingKind::Duplicate, [&] {
      return Quoted(word) + " is the same word as " + LineRef(*first) +
             " after lower-casing: the compiler writes it again";
    });
  } else if (seen_->Full() && !counts_.RepeatCheckFullAt) {
    counts_.RepeatCheckFullAt = counts_.Lines;
  }
}

void ListChecker::CheckSkippedTwin() {
  // The list's own "a" at the top repeats the word the compiler writes
  // first; that is how lists begin, not a mistake.
  if (prevLine_ == 0) return;
  Add(FindingKind::SkippedDuplicate, [&] {
    return Quoted(mirror_.Piece().View()) + " is the same word as " + LineRef(prevLine_) +
           " after lower-casing: the compiler skips it";
  });
}

void ListChecker::CheckShape() {
  const std::uint64_t length = shape_.Length();
  if (std::uint64_t lfCount = shape_.LfCount(); lfCount > 0) {
    Add(FindingKind::LfLineEnd, [&] {
      return std::to_string(lfCount) +
             " line ends of LF alone: the compiler ends lines only at CR, "
             "so it sees almost no words; " +
             kConvertAdvice;
    });
  }

  if (length == 0) {
    Add(FindingKind::EmptyLine, [] { return std::string("the compiler skips it"); });
  } else if (length > static_cast<std::uint64_t>(LineMax)) {
    Add(FindingKind::LongLine, [&] {
      std::string detail = std::to_string(length) + " bytes, more than the " +
                           std::to_string(LineMax) +
                           " the compiler reads at once: it takes the line in pieces of " +
                           std::to_string(LineMax) + " and skips those";
      if (wordInLine_) {
        // Only the last piece of a long line can be a word: every other
        // one has 80 bytes.
        detail += "; the last piece, " + Quoted(mirror_.PrevWord().View()) +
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

  if (std::string_view sequence = shape_.Utf8(); !sequence.empty()) {
    Add(FindingKind::Utf8Bytes, [&] {
      return "bytes " + ShowSafely(sequence) +
             " look like UTF-8, but the compiler reads code page 437: "
             "make the compiler's list with lexiform-prepare LIST OUTPUT";
    });
  }
}

void ListChecker::EndLine() {
  CheckShape();
  runs_.EndLine(shape_.Head());
}

}  // namespace lexiform::lint
