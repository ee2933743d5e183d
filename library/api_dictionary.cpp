// The calls on dictionaries: opening, closing, checking, looking up and
// walking the words.
#include <memory>
#include <string>
#include <string_view>

#include "dictionary/dictionary_format.h"
#include "dictionary/reader/canonical_word.h"
#include "library/boundary.h"
#include "library/dictionary_handle.h"
#include "library/dictionary_load.h"
#include "library/word_text.h"
#include "speller/speller.h"

using lexiform::library::Guarded;

namespace {

// A word longer than this in UTF-8 is too long in any form.
constexpr std::size_t kLongestText = 4 * lexiform::MaxWordLength;

// Shared by both ways of opening: load fills the Words of a new handle and returns a code. The
// unique_ptr owns the handle until that code is 0, so a failed load or an exception frees it and
// *out stays null.
template <class Loader>
int Open(lexiform_dictionary** out, char* reason, std::size_t reasonSize, Loader load) {
  if (out == nullptr) return LEXIFORM_EINVAL;
  *out = nullptr;
  std::string why;
  const int code = Guarded([&] {
    auto handle = std::make_unique<lexiform_dictionary>();
    const int loaded = load(handle->Words, why);
    if (loaded == 0) *out = handle.release();
    return loaded;
  });
  if (code != 0) {
    lexiform::library::CopyReason(
        why.empty() ? std::string_view(lexiform_strerror(code)) : std::string_view(why), reason,
        reasonSize);
  }
  return code;
}

// Expects the letters A to Z lowered already. The word is turned into its canonical form first,
// because that is the form the word set is searched by.
bool Holds(const lexiform_dictionary* d, const std::string& lowered) {
  return d->Words.Words().Contains(lexiform::CanonicalOfWord(lowered));
}

}  // namespace

extern "C" {

int lexiform_open(const char* path, lexiform_dictionary** out) {
  return lexiform_open_file(path, out, nullptr, 0);
}

int lexiform_open_file(const char* path, lexiform_dictionary** out, char* reason,
                       size_t reason_size) {
  if (path == nullptr) {
    if (out != nullptr) *out = nullptr;
    return LEXIFORM_EINVAL;
  }
  return Open(out, reason, reason_size, [&](lexiform::Speller& words, std::string& why) {
    return lexiform::library::LoadDictionary(path, words, why);
  });
}

int lexiform_open_memory(const void* bytes, size_t size, lexiform_dictionary** out, char* reason,
                         size_t reason_size) {
  if (bytes == nullptr && size != 0) {
    if (out != nullptr) *out = nullptr;
    return LEXIFORM_EINVAL;
  }
  return Open(out, reason, reason_size, [&](lexiform::Speller& words, std::string& why) {
    return lexiform::library::LoadDictionaryBytes(bytes, size, words, why);
  });
}

// Ends the ownership that Open gave away with release(). Null is allowed.
void lexiform_close(lexiform_dictionary* d) { delete d; }

int lexiform_check(const lexiform_dictionary* d, const char* word, size_t n) {
  if (d == nullptr || (word == nullptr && n != 0)) return LEXIFORM_EINVAL;
  // A cheap limit in bytes, tested before any decoding; the exact limit counts characters and
  // follows below. With words of at most 30 characters, 121 bytes are refused here, while 40 ASCII
  // letters pass this line and are refused by the count.
  if (n > kLongestText) return LEXIFORM_ETOOLONG;
  return Guarded([&] {
    const int characters = lexiform::library::CharactersOfUtf8({word, n});
    if (characters < 0) return LEXIFORM_EENCODING;
    if (characters > lexiform::MaxWordLength) return LEXIFORM_ETOOLONG;
    return d->Words.CheckUtf8({word, n}) == lexiform::Verdict::Correct ? 1 : 0;
  });
}

int lexiform_lookup(const lexiform_dictionary* d, const char* word, size_t n, int encoding) {
  if (d == nullptr || (word == nullptr && n != 0)) return LEXIFORM_EINVAL;
  if (n > kLongestText) return LEXIFORM_ETOOLONG;
  return Guarded([&] {
    lexiform::library::Cp437Word cp437;
    if (int code = lexiform::library::Cp437OfText({word, n}, encoding, cp437)) return code;
    if (cp437.Text.size() > lexiform::MaxWordLength) return LEXIFORM_ETOOLONG;
    // A text that is not held in code page 437, or an empty one, is answered as a word not found,
    // not as an error.
    if (!cp437.Held || cp437.Text.empty()) return 0;
    // Lowers A to Z alone; bytes of accented letters pass through this loop unchanged.
    for (char& c : cp437.Text) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return Holds(d, cp437.Text) ? 1 : 0;
  });
}

size_t lexiform_word_count(const lexiform_dictionary* d) {
  return d == nullptr ? 0 : d->Words.WordCount();
}

// Start with *cursor at 0 and pass it back as it was left. Each return of 1 delivers one word and
// moves the cursor on by one; 0 marks the end and leaves it there, so asking again gives 0 again.
// The position belongs to the caller, so several walks can go over one handle.
int lexiform_next_word(const lexiform_dictionary* d, size_t* cursor, int encoding, char* buffer,
                       size_t size, size_t* length) {
  if (d == nullptr || cursor == nullptr || (buffer == nullptr && size != 0)) {
    return LEXIFORM_EINVAL;
  }
  if (encoding != LEXIFORM_UTF8 && encoding != LEXIFORM_CP437) return LEXIFORM_EENCODING;
  return Guarded([&] {
    const lexiform::WordSet& words = d->Words.Words();
    if (*cursor == words.Size()) return 0;
    if (*cursor > words.Size()) return LEXIFORM_EINVAL;
    const std::string text =
        lexiform::library::TextOfLetters(lexiform::DisplayOfCanonical(words.Word(*cursor)), encoding);
    // Equal sizes are refused too, because of the closing NUL: a word of five bytes needs a size
    // of 6. The cursor has not moved yet, so the caller can repeat the call with a larger buffer
    // and get the same word. A null buffer comes with size 0 and therefore ends here, before the
    // copy.
    if (text.size() >= size) return LEXIFORM_ERANGE;
    text.copy(buffer, text.size());
    buffer[text.size()] = '\0';
    if (length != nullptr) *length = text.size();
    ++*cursor;
    return 1;
  });
}

}  // extern "C"
