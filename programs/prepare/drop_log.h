// What preparing a list left out, for the report: for each reason the
// number of words and the first few of them by line, or, when every
// dropped word is to be listed, all of them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lexiform::prepare {

enum class DropReason {
  NotInCodePage,   // holds a character code page 437 lacks
  TooLong,         // more than 30 bytes
  CannotBeStored,  // a byte its record cannot hold after the word before
  Duplicate,       // the same word as an earlier line, after lowering
};
inline constexpr int DropReasonCount = 4;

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
  static constexpr int FirstFew = 5;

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

  std::int64_t CountOf(DropReason reason) const { return counts_[static_cast<int>(reason)]; }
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
};

}  // namespace lexiform::prepare
