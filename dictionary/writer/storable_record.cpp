/*
 * Scans the part of a word after its shared prefix for a byte that has no code.
 */
#include "dictionary/writer/storable_record.h"

#include "dictionary/dictionary_format.h"

namespace lexiform {

int UnstorableByteAt(const std::uint8_t* word, std::size_t length,
                     const std::uint8_t* previous, std::size_t previousLength) {
  if (length <= 1) return StorableRecord;
  std::size_t shared = 0;
  while (shared < length && shared < previousLength && word[shared] == previous[shared]) ++shared;
  // Shared bytes are skipped: the prefix count covers them, whatever their value.
  for (std::size_t i = shared; i < length; ++i) {
    if (word[i] > AccentLast) return static_cast<int>(i);
  }
  return StorableRecord;
}

}  // namespace lexiform
