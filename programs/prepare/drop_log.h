// What preparing a list left out, for the report: for each reason the
// number of words and the first few of them by line, or, when every
// dropped word is to be listed, all of them; and, by character, the words
// dropped for a character code page 437 lacks and the words whose
// capitals were lowered to small letters it has.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "programs/prepare/character_tally.h"

namespace lexiform::prepare {

// A new reason needs its words in the report's table (prepare_report.cpp)
// and its count in DropReasonCount.
enum class DropReason {
  NotInCodePage,   // holds a character code page 437 lacks
  TooLong,         // more than 30 bytes
  CannotBeStored,  // a byte its record cannot hold after the word before
  Duplicate,       // the same word as an earlier line, after lowering
};
inline constexpr int DropReasonCount = 4;

// Whether words dropped for `reason` are lost from the list: all but the
// duplicates, whose first is kept.
inline bool IsLoss(DropReason reason) { return reason != DropReason::Duplicate; }

struct DroppedWord {
  std::uint32_t Line;
  DropReason Reason;
  std::string Shown;   // the word, in UTF-8
  std::string Detail;  // why, in words
};

class DropLog {
 public:
  // Words kept for each reason when not every word is kept: those of the
  // lowest lines.
  static constexpr int FirstFew = 3;

  explicit DropLog(bool keepAll) : keepAll_(keepAll) {}
  bool KeepsAll() const { return keepAll_; }

  // Whether a word dropped for `reason` at `line` would be kept: the
  // caller then builds its text and calls Add, and otherwise only Count.
  // Words may come in any order of lines.
  bool Wanted(DropReason reason, std::uint32_t line) const {
    const int r = static_cast<int>(reason);
    return keepAll_ || kept_[r] < FirstFew || line < highestKept_[r];
  }
  void Add(DroppedWord word);
  void Count(DropReason reason) { ++counts_[static_cast<int>(reason)]; }
  // A word dropped for `character`, the first in it that code page 437
  // lacks; counted besides Add or Count.
  void CountLacking(char32_t character) { lacking_.Add(character); }
  // A word taken with its capital `character` lowered (the first, when it
  // has several).
  void CountLowered(char32_t character) { lowered_.Add(character); }
  const CharacterTally& Lacking() const { return lacking_; }
  const CharacterTally& Lowered() const { return lowered_; }

  std::int64_t CountOf(DropReason reason) const { return counts_[static_cast<int>(reason)]; }
  // The words lost, for every reason that loses them.
  std::int64_t LostCount() const;
  // Takes in what `other` logged, its lines moved on by `lineOffset`.
  void Merge(const DropLog& other, std::uint32_t lineOffset);
  // The kept words, in line order.
  std::vector<DroppedWord> InLineOrder() const;

 private:
  void Keep(DroppedWord word);

  bool keepAll_;
  std::array<std::int64_t, DropReasonCount> counts_{};
  std::array<int, DropReasonCount> kept_{};
  std::array<std::uint32_t, DropReasonCount> highestKept_{};
  std::vector<DroppedWord> words_;
  CharacterTally lacking_;
  CharacterTally lowered_;
};

}  // namespace lexiform::prepare
