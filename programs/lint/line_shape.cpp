#include "programs/lint/line_shape.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "buffile/byte_vector.h"

#include "dictionary/storable_word.h"
#include "programs/lint/utf8_scan.h"
#include "wordlist/list_file.h"

namespace lexiform::lint {

namespace {

constexpr std::uint8_t kLf = 0x0A;
// No byte below this one begins a sequence of two or more bytes, and
// nearly every byte of a list is below it.
constexpr std::uint8_t kFirstLead = 0xC2;

// The byte below kFirstLead, which a signed comparison puts below every
// byte from kFirstLead to 0xFF and above none of them.
constexpr unsigned char kBelowFirstLead = kFirstLead - 1;

// TakePlain looks at no byte: a plain word byte is neither.
constexpr bool NoPlainByteIsLfOrLead() {
  for (int byte = kFirstLead; byte < 256; ++byte) {
    if (IsPlainWordByte(static_cast<std::uint8_t>(byte))) return false;
  }
  return !IsPlainWordByte(kLf);
}
static_assert(NoPlainByteIsLfOrLead());

struct ByteCounts {
  std::uint64_t Lf = 0;
  bool MayLead = false;
};

namespace bv = byte_vector;

// One pass, sixteen bytes at a time where there are so many.
ByteCounts CountBytes(std::string_view text) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::uint8_t* end = p + text.size();
  ByteCounts counts;
  std::uint32_t leads = 0;
  const ByteVector lf = bv::Splat(kLf);
  const ByteVector belowLead = bv::Splat(kBelowFirstLead);
  for (; end - p >= ByteVectorSize; p += ByteVectorSize) {
    const ByteVector bytes = bv::Load(p);
    // LF is rare in a list the compiler can read: count only where found.
    if (std::uint32_t lfs = bv::HighBits(bv::Equal(bytes, lf)); lfs != 0) {
      counts.Lf += static_cast<std::uint64_t>(std::popcount(lfs));
    }
    // At or above kFirstLead: the top bit set and, taken as signed, above
    // the byte below it.
    leads |= bv::HighBits(bytes) & bv::HighBits(bv::GreaterSigned(bytes, belowLead));
  }
  for (; p < end; ++p) {
    counts.Lf += *p == kLf;
    leads |= *p >= kFirstLead;
  }
  counts.MayLead = leads != 0;
  return counts;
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
  if (utf8Length_ != 0) return;
  if (!counts.MayLead && carryLength_ == 0) {
    // No byte of the piece can begin a sequence, and nothing before it is
    // waiting for one to end: only its last bytes are carried on.
    KeepTail(piece);
    return;
  }
  FindUtf8(piece);
}

void LineShape::KeepTail(std::string_view bytes) {
  carryLength_ = 0;
  for (std::size_t at = bytes.size() > kCarryMax ? bytes.size() - kCarryMax : 0; at < bytes.size();
       ++at) {
    // Only a possible lead byte can begin what a later piece completes.
    if (carryLength_ != 0 || static_cast<unsigned char>(bytes[at]) >= kFirstLead) {
      carry_[carryLength_++] = bytes[at];
    }
  }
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
  KeepTail(bytes);
}

}  // namespace lexiform::lint
