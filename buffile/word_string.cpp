/*
 * Compares lengths first, so bytes left beyond the text never affect the result.
 */
#include "buffile/word_string.h"

namespace lexiform {

bool EqualByteByByte(const WordString& a, const WordString& b) {
  if (a.Length() != b.Length()) return false;
  for (int i = 0; i < a.Length(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace lexiform
