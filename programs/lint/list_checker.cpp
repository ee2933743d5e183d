#include "programs/lint/list_checker.h"

#include <utility>

#include "dictionary/accent_fold.h"
#include "dictionary/dictionary_format.h"
#include "wordlist/list_file.h"
#include "programs/lint/shown_text.h"
#include "programs/lint/utf8_scan.h"

namespace lexiform::lint {

namespace {

constexpr char kLf = 0x0A;
constexpr char kConvertAdvice[] =
    "convert the list with sed 's/$/\\r/' "
    "(from UTF-8: iconv -f UTF-8 -t CP437 | sed 's/$/\\r/')";

std::string Quoted(std::string_view bytes) {
  // Appended piece by piece: GCC 12 at -O3 takes "literal" + string for an
  // overlapping copy (-Wrestrict) and the release build would stop.
  std::string out(1, '"');
  out.append(ShowSafely(bytes)).append(1, '"');
  return out;
}

// The word as the index files it: accented letters under their base letter.
std::string Folded(const WordString& word) {
  std::string out;
  for (std::uint8_t i = 0; i < word.Length(); ++i) {
    out += static_cast<char>(AccentFold(word[i]));
  }
  return out;
}

std::string LineRef(std::int64_t line) {
  return line == 0 ? std::string("the \"a\" the compiler writes before the list")
                   : "line " + std::to_string(line);
}

}  // namespace

ListChecker::ListChecker() {
  firstLine_.emplace(std::string(mirror_.PrevWord().View()), 0);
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
}

void ListChecker::Add(FindingKind kind, std::string detail) {
  wordFindings_.push_back(Finding{kind, counts_.Lines, std::move(detail), {}});
  ++byKind_[static_cast<int>(kind)];
}

void ListChecker::CheckWord(const PieceOutcome& outcome, const WordString& prev) {
  const WordString& word = outcome.Word;
  std::string_view text = word.View();

  if (outcome.InvalidAt) {
    std::uint8_t at = *outcome.InvalidAt;
    Add(FindingKind::InvalidCharacter,
        "byte " + ShowByte(word[at]) + " at position " + std::to_string(at + 1) +
            ", past the part shared with the previous word " + Quoted(prev.View()) +
            ", cannot be stored: the compiler stops here with \"Invalid character in word " +
            std::to_string(outcome.WordNumber) + "\"");
    if (!counts_.StopLine) {
      counts_.StopLine = counts_.Lines;
      counts_.StopWordNumber = outcome.WordNumber;
    }
  }

  if (Folded(word) < Folded(prev)) {
    Add(FindingKind::OutOfOrder,
        Quoted(text) + " comes before " + Quoted(prev.View()) + " of " + LineRef(prevLine_) +
            " after lower-casing and folding accents: the index may not find the words "
            "out of order");
  }

  auto [first, isNew] = firstLine_.emplace(std::string(text), counts_.Lines);
  if (!isNew) {
    Add(FindingKind::Duplicate, Quoted(text) + " is the same word as " +
                                    LineRef(first->second) +
                                    " after lower-casing: the compiler writes it again");
  }

  // The letters missing at one word always run on from each other.
  std::string missing = rows_.Take(word);
  if (!missing.empty()) {
    std::string letters = missing.size() == 1
                              ? std::string("word ") + missing.front()
                              : std::string("words ") + missing.front() + " to " + missing.back();
    Add(FindingKind::MissingLetter,
        "no one-letter " + letters + " before this line: the next one-letter word "
            "opens row " + missing.substr(0, 1) + " instead, and every later row lags behind");
  }
}

void ListChecker::CheckSkippedTwin(const PieceOutcome& outcome) {
  // The list's own "a" at the top repeats the word the compiler writes
  // first; that is how lists begin, not a mistake.
  if (prevLine_ == 0) return;
  Add(FindingKind::Duplicate, Quoted(outcome.Word.View()) + " is the same word as " +
                                  LineRef(prevLine_) +
                                  " after lower-casing: the compiler skips it");
}

void ListChecker::CheckShape() {
  std::size_t length = line_.size();
  std::size_t lfCount = 0;
  for (char c : line_) lfCount += c == kLf ? 1 : 0;
  if (lfCount > 0) {
    Add(FindingKind::LfLineEnd,
        std::to_string(lfCount) + " line ends of LF alone: the compiler ends lines only at CR, "
            "so it sees almost no words; " + kConvertAdvice);
  }

  if (length == 0) {
    Add(FindingKind::EmptyLine, "the compiler skips it");
  } else if (length > static_cast<std::size_t>(LineMax)) {
    std::string detail = std::to_string(length) + " bytes, more than the " +
                         std::to_string(LineMax) +
                         " the compiler reads at once: it takes the line in pieces of " +
                         std::to_string(LineMax) + " and skips those";
    if (wordInLine_) {
      detail += "; the last piece, " + Quoted(lastPiece_.Word.View()) +
                ", is written as a word of its own";
    }
    Add(FindingKind::LongLine, std::move(detail));
  } else if (length > MaxWordLength) {
    Add(FindingKind::SkippedLine,
        std::to_string(length) + " bytes, more than the " + std::to_string(MaxWordLength) +
            " a word may have: the compiler skips the line");
  }

  if (auto sequence = FindUtf8Sequence(line_)) {
    Add(FindingKind::Utf8Bytes,
        "bytes " + ShowSafely(std::string_view(line_).substr(sequence->Offset, sequence->Length)) +
            " look like UTF-8, but the compiler reads code page 437: "
            "convert the list with iconv -f UTF-8 -t CP437");
  }
}

void ListChecker::EndLine() {
  std::vector<Finding> ofWords = std::move(wordFindings_);
  wordFindings_.clear();
  CheckShape();
  for (Finding& finding : ofWords) wordFindings_.push_back(std::move(finding));
  std::string shown = ShowSafely(line_);
  for (Finding& finding : wordFindings_) {
    finding.Shown = shown;
    findings_.push_back(std::move(finding));
  }
  wordFindings_.clear();
}

}  // namespace lexiform::lint
