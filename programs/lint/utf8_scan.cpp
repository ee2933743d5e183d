#include "programs/lint/utf8_scan.h"

namespace lexiform::lint {

namespace {

constexpr unsigned char kContinuationFirst = 0x80;
// No sequence of two or more bytes begins below this byte.
constexpr unsigned char kFirstLead = 0xC2;
constexpr unsigned char kContinuationLast = 0xBF;

// Lead bytes, and the range the byte after each may take: the narrower
// ranges shut out overlong forms, surrogates and code points above U+10FFFF.
struct LeadRange {
  unsigned char LeadFirst, LeadLast;
  std::size_t Length;
  unsigned char SecondFirst, SecondLast;
};
constexpr LeadRange kLeads[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

bool In(unsigned char byte, unsigned char first, unsigned char last) {
  return byte >= first && byte <= last;
}

bool WellFormedAt(std::string_view bytes, std::size_t at, const LeadRange& lead) {
  if (bytes.size() - at < lead.Length) return false;
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[at + k]); };
  if (!In(byte(1), lead.SecondFirst, lead.SecondLast)) return false;
  for (std::size_t k = 2; k < lead.Length; ++k) {
    if (!In(byte(k), kContinuationFirst, kContinuationLast)) return false;
  }
  return true;
}

}  // namespace

std::optional<Utf8Sequence> FindUtf8Sequence(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    auto first = static_cast<unsigned char>(bytes[at]);
    if (first < kFirstLead) continue;
    for (const LeadRange& lead : kLeads) {
      if (In(first, lead.LeadFirst, lead.LeadLast) && WellFormedAt(bytes, at, lead)) {
        return Utf8Sequence{at, lead.Length};
      }
    }
  }
  return std::nullopt;
}

}  // namespace lexiform::lint
