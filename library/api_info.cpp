// The library's version and the texts of its codes.
#include "lexiform.h"

namespace {

struct CodeText {
  int Code;
  const char* Text;
};

// Searched by code from the top, so the order of the rows is free, but a code without a row gets
// the text of kUnknown. These texts also reach the caller's reason buffer when a failed call has
// no detail of its own.
constexpr CodeText kTexts[] = {
    {0, "success"},
    {LEXIFORM_EINVAL, "invalid argument"},
    {LEXIFORM_ENOMEM, "not enough memory"},
    {LEXIFORM_EOPEN, "a file could not be opened"},
    {LEXIFORM_EREAD, "a file could not be read"},
    {LEXIFORM_EWRITE, "a file could not be written"},
    {LEXIFORM_EDAMAGED, "not a dictionary, or a damaged one"},
    {LEXIFORM_ETOOLONG, "the word is longer than a dictionary holds"},
    {LEXIFORM_EENCODING, "the text is not valid UTF-8, or the encoding is unknown"},
    {LEXIFORM_EWORD, "a word of the list cannot be stored"},
    {LEXIFORM_EREFUSED, "the dictionary would replace its word list or a standard stream"},
    {LEXIFORM_ECANCELED, "stopped by the progress callback"},
    {LEXIFORM_ENOTSUP, "not supported by this build of the library"},
    {LEXIFORM_ERANGE, "the buffer is too small"},
    {LEXIFORM_EINTERNAL, "an unexpected failure inside the library"},
};

constexpr char kUnknown[] = "unknown error code";

}  // namespace

extern "C" {

const char* lexiform_version(void) { return LEXIFORM_VERSION_STRING; }

int lexiform_version_number(void) { return LEXIFORM_VERSION_NUMBER; }

// Returns a constant string that the caller must not free, and never null: 0 gives "success", and
// a number outside the table gives "unknown error code".
const char* lexiform_strerror(int code) {
  for (const CodeText& text : kTexts) {
    if (text.Code == code) return text.Text;
  }
  return kUnknown;
}

}  // extern "C"
