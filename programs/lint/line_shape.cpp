#include "programs/lint/line_shape.h"

#include <algorithm>
#include <cstring>

#include "programs/lint/utf8_scan.h"
#include "wordlist/list_file.h"

namespace lexiform::lint {

namespace {

constexpr unsigned char kLf = 0x0A;
// No byte below this one begins a sequence of two or more bytes, and
// nearly every byte of a list is below it.
constexpr unsigned char kFirstLead = 0xC2;

struct ByteCounts {
  std::uint64_t Lf = 0;
  bool MayLead = false;
};

// One pass the compiler can take sixteen bytes at a time.
ByteCounts CountBytes(std::string_view bytes) {
  std::uint64_t lf = 0;
  unsigned char highest = 0;
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    lf += byte == kLf;
    highest = std::max(highest, byte);
  }
  return {lf, highest >= kFirstLead};
}

}  // namespace

void LineShape::Start() {
  length_ = 0;
  lfCount_ = 0;
  head_ = {headBytes_.data(), 0};
  utf8Length_ = 0;
  carryLength_ = 0;
}

void LineShape::TakeWhole(std::string_view line) {
  ByteCounts counts = CountBytes(line);
  length_ = line.size();
  lfCount_ = counts.Lf;
  head_ = line;
  utf8Length_ = 0;
  carryLength_ = 0;
  if (counts.MayLead) {
    if (auto sequence = FindUtf8Sequence(line)) {
      std::memcpy(utf8_.data(), line.data() + sequence->Offset, sequence->Length);
      utf8Length_ = sequence->Length;
    }
  }
}

void LineShape::Take(std::string_view piece) {
  ByteCounts counts = CountBytes(piece);
  length_ += piece.size();
  lfCount_ += counts.Lf;
  if (head_.size() < HeadMax) {
    std::size_t taken = std::min(piece.size(), HeadMax - head_.size());
    std::memcpy(headBytes_.data() + head_.size(), piece.data(), taken);
    head_ = {headBytes_.data(), head_.size() + taken};
  }
  if (utf8Length_ == 0) FindUtf8(piece);
}

void LineShape::FindUtf8(std::string_view piece) {
  // The carried bytes are the line's last before this piece: a sequence
  // that begins earlier would lie wholly in bytes already searched.
  std::array<char, kCarryMax + WordStringCapacity> window;
  std::memcpy(window.data(), carry_.data(), carryLength_);
  std::size_t take = std::min(piece.size(), window.size() - carryLength_);
  std::memcpy(window.data() + carryLength_, piece.data(), take);
  std::string_view bytes(window.data(), carryLength_ + take);
  if (CountBytes(bytes).MayLead) {
    if (auto sequence = FindUtf8Sequence(bytes)) {
      std::memcpy(utf8_.data(), bytes.data() + sequence->Offset, sequence->Length);
      utf8Length_ = sequence->Length;
      return;
    }
  }
  carryLength_ = std::min(bytes.size(), kCarryMax);
  std::memcpy(carry_.data(), bytes.data() + bytes.size() - carryLength_, carryLength_);
}

}  // namespace lexiform::lint
