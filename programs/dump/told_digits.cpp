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
  held_.reserve(MaxHeldWords);
  letGo_.reserve(MaxHeldWords);
  ready_.resize(MaxHeldWords + 1);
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
  if (digitAfter == accentedAfter) {
    if (digitAfter && guess_ > at) guess_ = at;
    return accented;
  }
  return digitAfter ? digit : accented;
}

std::uint8_t ToldDigits::Decide(const DictionaryRecord& record, int at, int shared) {
  const std::uint8_t accented = word_[at];
  const auto digit = static_cast<std::uint8_t>(accented - AccentShift);
  if (at == shared && at < previousLength_ &&
      (previous_[at] == accented || previous_[at] == digit)) {
    toldByPrevious_ = true;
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

// Inlined into Take, its one caller, which runs it for every word.
[[gnu::always_inline]] inline void ToldDigits::Build(const DictionaryRecord& record) {
  // Held in locals: a store through a byte pointer could be to any member.
  const int length = record.Word.Length();
  std::uint8_t* const word = word_;
  length_ = length;
  const int shared = record.Shared;
  // The shared bytes are the previous word's as it stands, and the rest
  // the reader's. Up to sameAsRead_ the previous word is the reader's, so
  // only the shared bytes from there on can differ from the reader's.
  static_assert(sizeof slots_[0] == MaxWordLength);
  std::memcpy(word, previous_, MaxWordLength);
  const std::uint8_t* read = record.Word.Text();
  bool sharesCodes = false;
  for (int at = shared; at < length; ++at) {
    const std::uint8_t byte = read[at];
    word[at] = byte;
    sharesCodes |= SharesItsCode(byte);
  }
  wordSameAsRead_ = shared > sameAsRead_ ? sameAsRead_ : MaxWordLength;
  // A single-letter record's byte is no tail code.
  const bool singleLetter = record.Length == 1 && shared == 0;
  if (firstShared_ >= shared) firstShared_ = MaxWordLength;
  guess_ = MaxWordLength;
  toldByPrevious_ = false;
  if (singleLetter || !sharesCodes) return;
  for (int at = shared; at < length_; ++at) {
    if (!SharesItsCode(word_[at])) [[likely]] continue;
    if (firstShared_ > at) firstShared_ = at;
    const std::uint8_t byte = word_[at];
    word_[at] = Decide(record, at, shared);
    if (word_[at] != byte && wordSameAsRead_ > at) wordSameAsRead_ = at;
  }
}

void ToldDigits::Hold(const DictionaryRecord& record, const std::uint8_t* bytes) {
  HeldWord& held = held_.emplace_back();
  held.Offset = record.Offset;
  held.RecordLength = record.Length;
  std::memcpy(held.Record, bytes, record.Length);
  held.Length = static_cast<std::uint8_t>(length_);
  std::memcpy(held.Bytes, word_, static_cast<std::size_t>(length_));
}

namespace {

std::uint8_t OtherOfPair(std::uint8_t byte) {
  return byte >= AccentFirst ? static_cast<std::uint8_t>(byte - AccentShift)
                             : static_cast<std::uint8_t>(byte + AccentShift);
}

bool Before(const std::uint8_t* a, int aLength, const std::uint8_t* b, int bLength) {
  return CompareWords(WordBytes(a, static_cast<std::size_t>(aLength)),
                      WordBytes(b, static_cast<std::size_t>(bLength))) < 0;
}

}  // namespace

// The word being read shares fewer bytes than the held byte's position:
// the reading of that byte after which this word can still follow the
// last held word is the one, when only one of the two is.
void ToldDigits::Resolve(int shared) {
  const int at = heldAt_;
  const HeldWord& last = held_.back();
  const std::uint8_t accented = last.Bytes[at];
  const std::uint8_t digit = OtherOfPair(accented);
  // This word's byte there was told by the held one's, so it changes with it.
  const bool follows = shared == at && toldByPrevious_;
  auto fits = [&](std::uint8_t reading) {
    std::uint8_t held[MaxWordLength];
    std::memcpy(held, last.Bytes, last.Length);
    held[at] = reading;
    std::uint8_t word[MaxWordLength];
    std::memcpy(word, word_, static_cast<std::size_t>(length_));
    if (follows) word[at] = OtherOfPair(reading);
    if (Before(held, last.Length, word, length_)) return true;
    if (guess_ >= length_) return false;
    word[guess_] = OtherOfPair(word[guess_]);
    return Before(held, last.Length, word, length_);
  };
  const std::uint8_t reading = fits(digit) && !fits(accented) ? digit : accented;
  for (HeldWord& word : held_) word.Bytes[at] = reading;
  if (previous_[at] != reading && sameAsRead_ > at) sameAsRead_ = at;
  previous_[at] = reading;
  LetGo();
}

std::span<const ShownWord> ToldDigits::Take(const DictionaryRecord& record,
                                            const std::uint8_t* bytes) {
  readyCount_ = 0;
  NoteRowStart(record);
  Build(record);
  const int shared = record.Shared;
  if (!held_.empty()) {
    if (shared > heldAt_ && held_.size() < MaxHeldWords) {
      Hold(record, bytes);
    } else {
      Resolve(shared);
      // Read again after the word before it as it now stands.
      Build(record);
    }
  }
  const bool shownNow = held_.empty() && guess_ >= length_;
  if (held_.empty() && !shownNow) {
    heldAt_ = guess_;
    Hold(record, bytes);
  }
  NoteOrder(shared);
  // The word becomes the previous one; the slot of the one before takes
  // the next word.
  std::swap(previous_, word_);
  previousLength_ = length_;
  sameAsRead_ = wordSameAsRead_;
  if (shownNow) {
    ready_[readyCount_++] = {record.Offset, record.Length, bytes,
                             static_cast<std::uint8_t>(length_), previous_};
  }
  return {ready_.data(), readyCount_};
}

void ToldDigits::LetGo() {
  letGo_.swap(held_);
  held_.clear();
  for (const HeldWord& word : letGo_) {
    ready_[readyCount_++] = {word.Offset, word.RecordLength, word.Record, word.Length, word.Bytes};
  }
}

std::span<const ShownWord> ToldDigits::Finish() {
  readyCount_ = 0;
  LetGo();
  return {ready_.data(), readyCount_};
}

}  // namespace lexiform
