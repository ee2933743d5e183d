// What preparing a list left out, for the report: for each reason the
// number of words and the first few of them, or, when every dropped word
// is to be listed, all of them.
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
  // Lines kept for each reason when not every word is kept.
  static constexpr int FirstFew = 5;

  explicit DropLog(bool keepAll) : keepAll_(keepAll) {}

  // Whether the next word dropped for `reason` is kept: the caller then
  // builds its text and calls Add, and otherwise only Count.
  bool Wanted(DropReason reason) const {
    return keepAll_ || counts_[static_cast<int>(reason)] < FirstFew;
  }
  void Add(DroppedWord word);
  void Count(DropReason reason) { ++counts_[static_cast<int>(reason)]; }

  std::int64_t CountOf(DropReason reason) const { return counts_[static_cast<int>(reason)]; }
  // The kept words, in line order.
  std::vector<DroppedWord> InLineOrder() const;

 private:
  bool keepAll_;
  std::array<std::int64_t, DropReasonCount> counts_{};
  std::vector<DroppedWord> words_;
};

}  // namespace lexiform::prepare
