#include "programs/lint/utf8_scan.h"

#include <cstdint>

#include "wordlist/code_page.h"

namespace lexiform::lint {

std::optional<Utf8Sequence> FindUtf8Sequence(std::string_view bytes) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (data[at] < 0x80) continue;
    char32_t character = 0;
    // The one decoder of UTF-8 (wordlist/code_page.h) says what is
    // well-formed: overlong forms, surrogates and values past U+10FFFF are not.
    const int length = DecodeUtf8(data + at, bytes.size() - at, character);
    if (length >= 2) return Utf8Sequence{at, static_cast<std::size_t>(length)};
  }
  return std::nullopt;
}

}  // namespace lexiform::lint
