#include "programs/dump/told_digits.h"

#include <cstring>
#include <utility>

#include "dictionary/accent_fold.h"

namespace lexiform {

namespace {

// The accented bytes that share a tail code with a digit or sign.
constexpr std::uint8_t kFirstSharedAccent = AccentFirst;
constexpr std::uint8_t kLastSharedAccent = '@' + AccentShift;
constexpr std::uint8_t kSecondColumn = FirstIndexLetter + 1;

bool SharesItsCode(std::uint8_t byte) {
  return byte >= kFirstSharedAccent && byte <= kLastSharedAccent;
}

}  // namespace

ToldDigits::ToldDigits(const PairIndex& index) : index_(index) {
  std::uint32_t last = 0;
  rowsTrusted_ = index.Get(FirstIndexLetter, FirstIndexLetter) == FirstRecordOffset;
  for (int row = 0; row < IndexLetters && rowsTrusted_; ++row) {
    const std::uint32_t start =
        index.Get(static_cast<std::uint8_t>(FirstIndexLetter + row), FirstIndexLetter);
    rowsTrusted_ = start > last || row == 0;
    last = start;
  }
  nextStart_ = FirstRecordOffset;
}

void ToldDigits::NoteRowStart(const DictionaryRecord& record) {
  if (nextRow_ >= IndexLetters || record.Offset != nextStart_) return;
  const auto letter = static_cast<std::uint8_t>(FirstIndexLetter + nextRow_);
  if (record.Word.Length() != 1 || record.Shared != 0 || record.Word[0] != letter) {
    rowsTrusted_ = false;
  }
  row_ = letter;
  ++nextRow_;
  nextStart_ = nextRow_ < IndexLetters
                   ? index_.Get(static_cast<std::uint8_t>(FirstIndexLetter + nextRow_),
                                FirstIndexLetter)
                   : 0;
}

std::uint8_t ToldDigits::ByOrder(int at, std::uint8_t accented, std::uint8_t digit) {
  const WordBytes previous(previous_, static_cast<std::size_t>(previousLength_));
  const WordBytes word(word_, static_cast<std::size_t>(length_));
  word_[at] = digit;
  const bool digitAfter = CompareWords(previous, word) < 0;
  word_[at] = accented;
  const bool accentedAfter = CompareWords(previous, word) < 0;
  if (digitAfter == accentedAfter) return accented;
  return digitAfter ? digit : accented;
}

std::uint8_t ToldDigits::Decide(const DictionaryRecord& record, int at, int shared) {
  const std::uint8_t accented = word_[at];
  const auto digit = static_cast<std::uint8_t>(accented - AccentShift);
  if (at == shared && at < previousLength_ &&
      (previous_[at] == accented || previous_[at] == digit)) {
    return previous_[at] == accented ? digit : accented;
  }
  if (!ordered_ || !rowsTrusted_) return accented;
  if (at == 0 && accented != kFirstSharedAccent) {
    if (AccentFold(accented) != row_) return digit;
    if (row_ != LastIndexLetter) return accented;
  }
  if (at == 1 && row_ != LastIndexLetter && AccentFold(word_[0]) == row_) {
    const std::uint32_t second = index_.Get(row_, kSecondColumn);
    if (second < nextStart_) {
      if (record.Offset >= second) return accented;
      if (AccentFold(accented) != FirstIndexLetter) return digit;
    }
  }
  return ByOrder(at, accented, digit);
}

namespace {

// Whether `word` comes after `previous` in the order of words, when the
// two share their first `shared` bytes (at least one): the first byte
// settles whether both have a row, and the shared bytes compare equal
// folded and as they are.
bool AfterShared(const std::uint8_t* previous, int previousLength, const std::uint8_t* word,
                 int length, int shared) {
  const int common = previousLength < length ? previousLength : length;
  if (HasIndexRow(word[0])) {
    for (int i = shared; i < common; ++i) {
      const std::uint8_t a = AccentFold(previous[i]);
      const std::uint8_t b = AccentFold(word[i]);
      if (a != b) return b > a;
    }
    if (previousLength != length) return length > previousLength;
  }
  for (int i = shared; i < common; ++i) {
    if (previous[i] != word[i]) return word[i] > previous[i];
  }
  return length > previousLength;
}

}  // namespace

void ToldDigits::NoteOrder(int shared) {
  const bool plain = firstShared_ >= length_;
  if (!plain) {
    // The last plain word is about to leave the slot of the previous word.
    if (lastPlain_) {
      std::memcpy(certain_, previous_, static_cast<std::size_t>(previousLength_));
      certainLength_ = previousLength_;
    }
    lastPlain_ = false;
    return;
  }
  const std::uint8_t* last = lastPlain_ ? previous_ : certain_;
  const int lastLength = lastPlain_ ? previousLength_ : certainLength_;
  const bool after =
      lastPlain_ && shared > 0
          ? AfterShared(last, lastLength, word_, length_, shared)
          : CompareWords(WordBytes(last, static_cast<std::size_t>(lastLength)),
                         WordBytes(word_, static_cast<std::size_t>(length_))) < 0;
  if (!after) ordered_ = false;
  lastPlain_ = true;
}

WordBytes ToldDigits::Take(const DictionaryRecord& record) {
  NoteRowStart(record);
  length_ = record.Word.Length();
  const int shared = record.Shared;
  std::memcpy(word_, previous_, static_cast<std::size_t>(shared));
  std::memcpy(word_ + shared, record.Word.Text() + shared,
              static_cast<std::size_t>(length_ - shared));
  // A single-letter record's byte is no tail code.
  const bool singleLetter = record.Length == 1 && shared == 0;
  if (firstShared_ >= shared) firstShared_ = MaxWordLength;
  if (!singleLetter) {
    for (int at = shared; at < length_; ++at) {
      if (!SharesItsCode(word_[at])) continue;
      if (firstShared_ > at) firstShared_ = at;
      word_[at] = Decide(record, at, shared);
    }
  }
  NoteOrder(shared);
  // The word becomes the previous one; the slot of the one before takes
  // the next word.
  std::swap(previous_, word_);
  previousLength_ = length_;
  return WordBytes(previous_, static_cast<std::size_t>(previousLength_));
}

}  // namespace lexiform
