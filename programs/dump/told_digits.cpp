/*
 * Settles the bytes that the per-word code cannot take as read. Decide picks the digit or the
 * accented letter from the previous word, then from the index, then from the order of words. A
 * byte still open after that is marked in guess_, and Take holds the word along with those that
 * share the byte. Resolve settles them from a later word, which Take must then build again,
 * because its shared bytes may have changed.
 */
#include "programs/dump/told_digits.h"

#include <cstring>
#include <utility>

#include "dictionary/accent_fold.h"

namespace lexiform {

using namespace told_digits;

namespace {

constexpr std::uint8_t kSecondColumn = FirstIndexLetter + 1;

}  // namespace

ToldDigits::ToldDigits(const PairIndex& index) : index_(index) {
  std::uint32_t last = 0;
  rowsTrusted_ = index.Get(FirstIndexLetter, FirstIndexLetter) == FirstRecordOffset;
  // Row starts must rise strictly, or two of them would not bound a row's words. One failure
  // leaves only the previous word's byte to decide by, for the whole file.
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

// Tries both readings in place. After "bad", the code of 0x82 gives "ba2", which sorts before it,
// or "ba\x82", which folds to "bae" and sorts after it, so the accented byte is returned. It also
// stands when both or neither fit, but only "both" sets guess_, so a held byte starts out
// accented.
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
  if (at == 0 && accented != FirstSharedAccent) {
    if (AccentFold(accented) != row_) return digit;
    if (row_ != LastIndexLetter) return accented;
  }
  // A word beginning with a digit can lie in the row's span too; its second byte has no column
  // there, hence the test of the first byte.
  if (at == 1 && row_ != LastIndexLetter && AccentFold(word_[0]) == row_) {
    const std::uint32_t second = index_.Get(row_, kSecondColumn);
    if (second < nextStart_) {
      if (record.Offset >= second) return accented;
      if (AccentFold(accented) != FirstIndexLetter) return digit;
    }
  }
  return ByOrder(at, accented, digit);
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
  // Whether the word being read can follow the last held one under this reading, if need be with
  // its own open byte read the other way.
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
  // Each word held after the first took this byte over from the one before, so one reading goes
  // for them all.
  for (HeldWord& word : held_) word.Bytes[at] = reading;
  if (previous_[at] != reading && sameAsRead_ > at) sameAsRead_ = at;
  previous_[at] = reading;
  LetGo();
}

void ToldDigits::LetGo() {
  // ready_ points into letGo_, so these words must outlive the clearing of held_; swapping also
  // keeps both buffers' reserved room.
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
