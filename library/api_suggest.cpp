// Near misses of a word, from the spelling layer's search.
#include <algorithm>
#include <memory>
#include <mutex>

#include "dictionary/dictionary_format.h"
#include "library/boundary.h"
#include "library/dictionary_handle.h"
#include "library/word_text.h"

using lexiform::library::Guarded;

namespace {

// A word longer than this in UTF-8 is too long in any form.
constexpr std::size_t kLongestText = 4 * lexiform::MaxWordLength;

}  // namespace

extern "C" {

int lexiform_suggest(const lexiform_dictionary* d, const char* word, size_t n, size_t max,
                     lexiform_suggestions** out) {
  if (out != nullptr) *out = nullptr;
  if (d == nullptr || out == nullptr || (word == nullptr && n != 0)) return LEXIFORM_EINVAL;
  if (n > kLongestText) return LEXIFORM_ETOOLONG;
  return Guarded([&] {
    const int characters = lexiform::library::CharactersOfUtf8({word, n});
    if (characters < 0) return LEXIFORM_EENCODING;
    if (characters > lexiform::MaxWordLength) return LEXIFORM_ETOOLONG;
    auto list = std::make_unique<lexiform_suggestions>();
    if (max > 0 && n > 0) {
      // The search's work lives in the handle, so one search at a time.
      auto* handle = const_cast<lexiform_dictionary*>(d);
      std::lock_guard<std::mutex> lock(handle->Suggesting);
      // No list is longer than the dictionary, and the search's sums of
      // counts then stay far from overflowing.
      const std::size_t most = std::min(max, handle->Words.WordCount());
      list->Words = handle->Words.SuggestUtf8({word, n}, most);
    }
    const int count = static_cast<int>(list->Words.size());
    *out = list.release();
    return count;
  });
}

const char* lexiform_suggestion(const lexiform_suggestions* s, size_t i) {
  if (s == nullptr || i >= s->Words.size()) return nullptr;
  return s->Words[i].c_str();
}

void lexiform_suggestions_free(lexiform_suggestions* s) { delete s; }

}  // extern "C"
