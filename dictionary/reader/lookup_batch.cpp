/*
 * Appends each word to the batch's text as a four-byte head followed by its canonical form; a
 * plain word goes through PrepareLookup first.
 */
#include "dictionary/reader/lookup_batch.h"

#include "dictionary/reader/word_lookup.h"

namespace lexiform {

LookupBatch::WordId LookupBatch::Add(std::string_view word) { return Add(PrepareLookup(word)); }

LookupBatch::WordId LookupBatch::Add(const LookupWord& prepared) {
  // Taken before the append, so the id is where this word's head starts.
  const auto id = static_cast<WordId>(text_.size());
  const char head[kHeadBytes] = {static_cast<char>(prepared.Canonical.size()),
                                 static_cast<char>(prepared.Row),
                                 static_cast<char>(prepared.Column),
                                 static_cast<char>(prepared.Found ? 1 : 0)};
  text_.append(head, kHeadBytes);
  text_.append(prepared.Canonical);
  ++size_;
  return id;
}

}  // namespace lexiform
