/*
 * Judges one line of a list, which may arrive in chunks. Start clears the state, Take turns bytes
 * into code page 437 while keeping an excerpt of the source, and Verdict builds the word from what
 * was gathered. Take returns where it stopped, and the bytes of an unfinished character must be
 * offered again with more behind them. Shown and Likely work from the excerpt.
 */
#include "programs/prepare/line_judge.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "dictionary/dictionary_format.h"
#include "programs/prepare/utf8_display.h"
#include "wordlist/code_page.h"
#include "wordlist/lower_case.h"
#include "wordlist/word_acceptance.h"

namespace lexiform::prepare {

namespace {

constexpr std::uint8_t kFirstNonAscii = 0x80;
constexpr char kCutMark[] = "...";

// The bytes of the UTF-8 sequence that `lead` begins, 1 for a byte that
// begins none.
int SequenceLength(std::uint8_t lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

void LineJudge::Start(TextForm form) {
  form_ = form;
  // Every form but code page 437 has bytes of 0x80 and above decoded.
  decodes_ = form != TextForm::Cp437;
  inText_ = bad_ = lacks_ = shownCut_ = false;
  taken_ = count_ = length_ = 0;
  lacking_ = lowered_ = 0;
  std::memset(text_, 0, sizeof text_);
  shown_.clear();
  badTail_.clear();
}

void LineJudge::Keep(const std::uint8_t* p, std::size_t count) {
  if (shownCut_) return;
  // Once cut, nothing more is added, so the excerpt has no gap; a character goes in whole or not
  // at all.
  if (shown_.size() + count > ShownLimit) {
    shownCut_ = true;
    return;
  }
  shown_.append(reinterpret_cast<const char*>(p), count);
}

const std::uint8_t* LineJudge::Take(const std::uint8_t* p, const std::uint8_t* end, bool more) {
  const std::uint8_t* const start = p;
  if (!inText_) {
    while (p < end && IsBlank(*p)) ++p;
    inText_ = p < end;
  }
  while (p < end && !bad_) {
    const std::uint8_t c = *p;
    std::uint8_t byte = c;
    if (c < kFirstNonAscii || !decodes_) {
      Keep(p, 1);
      ++p;
    } else {
      char32_t character = 0;
      const int length =
          DecodeSourceCharacter(form_, p, static_cast<std::size_t>(end - p), character);
      if (length == 0) {
        // A UTF-8 character split between chunks waits for the next call: with E2 82 at the end,
        // two bytes of three, p stays at E2. When no more is to come, it is bad.
        if (more && form_ == TextForm::Utf8 && end - p < SequenceLength(c)) break;
        bad_ = true;
        badByte_ = c;
        // Columns are bytes from 1, leading blanks included: with 3 bytes taken by earlier calls
        // and the bad one at offset 2, column 6.
        badColumn_ = taken_ + static_cast<std::size_t>(p - start) + 1;
        badTail_.assign(reinterpret_cast<const char*>(p),
                        std::min<std::size_t>(static_cast<std::size_t>(end - p), ShownLimit));
        break;
      }
      Keep(p, static_cast<std::size_t>(length));
      p += length;
      bool lowered = false;
      std::optional<std::uint8_t> converted = Cp437ByteFor(character, lowered);
      if (lowered && lowered_ == 0) lowered_ = character;
      if (!converted) {
        // The scan goes on after this, since a bad byte later in the line outranks a lacking
        // character.
        if (!lacks_) lacking_ = character;
        lacks_ = true;
        continue;
      }
      byte = *converted;
    }
    // Bytes past the buffer are still counted, so an overlong word shows its length.
    if (count_ < PaddedWordSize) text_[count_] = byte;
    ++count_;
    // Only trailing blanks are left out: "a b  " has a count of 5 but a length of 3.
    if (!IsBlank(byte)) length_ = count_;
  }
  taken_ += static_cast<std::size_t>(p - start);
  return p;
}

LineVerdict LineJudge::Verdict() {
  if (bad_) return LineVerdict::NotUtf8;
  if (lacks_) return LineVerdict::NotInCodePage;
  if (length_ == 0) return LineVerdict::Empty;
  // Trailing white space is no part of the word.
  const std::size_t kept = std::min<std::size_t>(length_, PaddedWordSize);
  // Start leaves word_ alone, so the tail of the word before is cleared here.
  std::memset(word_.Text(), 0, PaddedWordSize);
  std::memcpy(word_.Text(), text_, kept);
  // Capped before the cast: a length of 258 would wrap to 2 and pass for a short word.
  word_.Bytes[0] = static_cast<std::uint8_t>(std::min<std::size_t>(length_, MaxWordLength + 1));
  LowerCaseAscii(word_);
  // JudgeLine's limits only: no line equals an empty word.
  const WordString noWord;
  if (JudgeLine(word_, noWord) == LineFate::TooLong) return LineVerdict::TooLong;
  return LineVerdict::Word;
}

std::string LineJudge::Shown() const {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(shown_.data());
  std::string out = ShowSource(form_, bytes, shown_.size());
  if (shownCut_) out += kCutMark;
  return out;
}

}  // namespace lexiform::prepare

namespace lexiform::prepare {

std::optional<SourceText> LineJudge::Likely() const {
  // Unless the excerpt was cut, the good bytes and those from the bad one on join without a gap.
  const std::string line = shown_ + badTail_;
  return LikelySingleByteText(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
}

}  // namespace lexiform::prepare
