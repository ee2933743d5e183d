// Near misses of a word.
#include "library/boundary.h"
#include "library/dictionary_handle.h"

extern "C" {

int lexiform_suggest(const lexiform_dictionary* d, const char* word, size_t n, size_t max,
                     lexiform_suggestions** out) {
  (void)max;
  if (out != nullptr) *out = nullptr;
  if (d == nullptr || out == nullptr || (word == nullptr && n != 0)) return LEXIFORM_EINVAL;
  return LEXIFORM_ENOTSUP;
}

const char* lexiform_suggestion(const lexiform_suggestions* s, size_t i) {
  (void)s;
  (void)i;
  return nullptr;
}

void lexiform_suggestions_free(lexiform_suggestions* s) { (void)s; }

}  // extern "C"
