// The bodies of ToldDigits that run for every word: taking a record, the
// word rebuilt after the previous one, and the order of words noted. The
// rarer steps (a byte decided, words held and let go) are in
// told_digits.cpp; told_digits.h is the contract.
#pragma once

#include <cstring>
#include <utility>

#include "dictionary/accent_fold.h"

namespace lexiform {

namespace told_digits {

// The accented bytes that share a tail code with a digit or sign.
inline constexpr std::uint8_t FirstSharedAccent = AccentFirst;
inline constexpr std::uint8_t LastSharedAccent = '@' + AccentShift;

constexpr bool SharesItsCode(std::uint8_t byte) {
  return byte >= FirstSharedAccent && byte <= LastSharedAccent;
}

// Whether `word` comes after `previous` in the order of words, when the
// two share their first `shared` bytes (at least one): the first byte
// settles whether both have a row, and the shared bytes compare equal
// folded and as they are.
inline bool AfterShared(const std::uint8_t* previous, int previousLength,
                        const std::uint8_t* word,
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

}  // namespace told_digits

inline void ToldDigits::NoteRowStart(const DictionaryRecord& record) {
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

inline void ToldDigits::NoteOrder(int shared) {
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
          ? told_digits::AfterShared(last, lastLength, word_, length_, shared)
          : CompareWords(WordBytes(last, static_cast<std::size_t>(lastLength)),
                         WordBytes(word_, static_cast<std::size_t>(length_))) < 0;
  if (!after) ordered_ = false;
  lastPlain_ = true;
}

inline void ToldDigits::Build(const DictionaryRecord& record) {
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
    sharesCodes |= told_digits::SharesItsCode(byte);
  }
  wordSameAsRead_ = shared > sameAsRead_ ? sameAsRead_ : MaxWordLength;
  // A single-letter record's byte is no tail code.
  const bool singleLetter = record.Length == 1 && shared == 0;
  if (firstShared_ >= shared) firstShared_ = MaxWordLength;
  guess_ = MaxWordLength;
  toldByPrevious_ = false;
  if (singleLetter || !sharesCodes) return;
  for (int at = shared; at < length_; ++at) {
    if (!told_digits::SharesItsCode(word_[at])) [[likely]] continue;
    if (firstShared_ > at) firstShared_ = at;
    const std::uint8_t byte = word_[at];
    word_[at] = Decide(record, at, shared);
    if (word_[at] != byte && wordSameAsRead_ > at) wordSameAsRead_ = at;
  }
}

inline std::span<const ShownWord> ToldDigits::Take(const DictionaryRecord& record,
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

}  // namespace lexiform
