#include "programs/prepare/list_blocks.h"

#include <algorithm>
#include <cstring>

#include "programs/prepare/word_intake.h"

namespace lexiform::prepare {

namespace {

constexpr std::uint8_t kLf = 0x0A;
constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kEndOfFileMark = 0x1A;
constexpr std::uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
constexpr std::size_t kSmallestBlock = 64;
// Bytes of a long line held back until more is read: the longest UTF-8
// sequence, and the end-of-file mark that may follow.
constexpr std::size_t kHeldBack = 4;

// One past the last line end of [0, size) that surely ends a line: an LF,
// or, where there is none, a CR that is not the last byte (an LF may
// follow it). 0 when there is none.
std::size_t LastLineEnd(const std::uint8_t* bytes, std::size_t size) {
  if (const void* lf = memrchr(bytes, kLf, size)) {
    return static_cast<std::size_t>(static_cast<const std::uint8_t*>(lf) - bytes) + 1;
  }
  if (size < 2) return 0;
  if (const void* cr = memrchr(bytes, kCr, size - 1)) {
    return static_cast<std::size_t>(static_cast<const std::uint8_t*>(cr) - bytes) + 1;
  }
  return 0;
}

}  // namespace

ListBlocks::ListBlocks(ListSource& source, TextForm form, std::size_t blockBytes)
    : source_(source), form_(form), block_(std::max(blockBytes, kSmallestBlock)),
      buffer_(block_ + IntakeSpare) {}

void ListBlocks::Consume(std::size_t count) {
  std::memmove(buffer_.data(), buffer_.data() + count, have_ - count);
  have_ -= count;
}

Status ListBlocks::Fill() {
  while (have_ < block_ && !ended_) {
    std::size_t got = 0;
    if (Status status = source_.Read(buffer_.data() + have_, block_ - have_, got)) return status;
    if (got == 0) {
      ended_ = true;
      // The last byte is still here: no line end, and never given to the
      // judge of a long line before the end is known.
      if (have_ > 0 && buffer_[have_ - 1] == kEndOfFileMark) --have_;
    }
    have_ += got;
    if (!started_ && (have_ >= sizeof kByteOrderMark || ended_)) {
      started_ = true;
      if (form_ == TextForm::Utf8 && have_ >= sizeof kByteOrderMark &&
          std::memcmp(buffer_.data(), kByteOrderMark, sizeof kByteOrderMark) == 0) {
        Consume(sizeof kByteOrderMark);
      }
    }
    if (crBefore_ && have_ > 0) {
      crBefore_ = false;
      if (buffer_[0] == kLf) Consume(1);
    }
  }
  return 0;
}

Status ListBlocks::Next(Kind& kind) {
  Consume(consumed_);
  consumed_ = 0;
  if (Status status = Fill()) return status;
  if (have_ == 0) {
    kind = Kind::End;
    return 0;
  }
  if (ended_) {
    // Every line, the last one too, ends at a line-end byte.
    cut_ = have_;
    buffer_[cut_] = kLf;
    consumed_ = have_;
    kind = Kind::Lines;
    return 0;
  }
  cut_ = LastLineEnd(buffer_.data(), have_);
  if (cut_ > 0) {
    consumed_ = cut_;
    kind = Kind::Lines;
    return 0;
  }
  kind = Kind::LongLine;
  return TakeLongLine();
}

Status ListBlocks::TakeLongLine() {
  judge_.Start(form_);
  for (;;) {
    const std::uint8_t* const bytes = buffer_.data();
    const std::uint8_t* end = bytes;
    while (end < bytes + have_ && *end != kLf && *end != kCr) ++end;
    if (end < bytes + have_ || ended_) {
      judge_.Take(bytes, end, false);
      std::size_t past = static_cast<std::size_t>(end - bytes);
      if (past < have_) {
        ++past;
        if (*end == kCr) {
          if (past < have_) {
            past += bytes[past] == kLf;
          } else {
            crBefore_ = true;
          }
        }
      }
      consumed_ = past;
      return 0;
    }
    const std::uint8_t* taken = judge_.Take(bytes, bytes + have_ - kHeldBack, true);
    // Once the text is no UTF-8 the intake stops: the rest is not read.
    if (judge_.NotUtf8()) return 0;
    Consume(static_cast<std::size_t>(taken - bytes));
    if (Status status = Fill()) return status;
  }
}

}  // namespace lexiform::prepare
