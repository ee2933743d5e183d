#include "driver/lower_case.h"

namespace lexiform {

namespace {
constexpr std::uint8_t kCaseOffset = 'a' - 'A';
}  // namespace

void LowerCaseAscii(WordString& Word) {
  std::uint8_t* text = Word.Text();
  for (std::uint8_t i = 0; i < Word.Length(); ++i) {
    if (text[i] >= 'A' && text[i] <= 'Z') {
      text[i] = static_cast<std::uint8_t>(text[i] + kCaseOffset);
    }
  }
}

}  // namespace lexiform
