/*
 * Packs words and their canonical forms into two strings, each entry behind its length byte, and
 * finds canonical forms through an open-addressing hash table. Add all words, then Seal: a word
 * added later is walked by WordAt but is not in the table.
 */
#include "library/word_table.h"

#include "dictionary/reader/canonical_word.h"

namespace lexiform::library {

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t Hash(std::string_view text) {
  std::uint64_t hash = kFnvOffset;
  for (char c : text) {
    // The cast keeps bytes from 0x80 up from being sign-extended into the hash.
    hash ^= static_cast<std::uint8_t>(c);
    hash *= kFnvPrime;
  }
  return hash;
}

void Append(std::string& packed, std::string_view word) {
  packed.push_back(static_cast<char>(word.size()));
  packed.append(word);
}

}  // namespace

void WordTable::Add(std::string_view word) {
  Append(words_, word);
  Append(canonical_, CanonicalOfReadWord(word));
  ++count_;
}

std::string_view WordTable::Canonical(std::size_t offset) const {
  return {canonical_.data() + offset + 1, static_cast<std::uint8_t>(canonical_[offset])};
}

void WordTable::Seal() {
  // At most half full, so that a probe ends soon.
  std::size_t size = 16;
  while (size < 2 * count_) size *= 2;
  slots_.assign(size, 0);
  const std::size_t mask = size - 1;
  for (std::size_t at = 0; at < canonical_.size();
       at += 1 + static_cast<std::uint8_t>(canonical_[at])) {
    const std::string_view word = Canonical(at);
    std::size_t slot = Hash(word) & mask;
    for (;; slot = (slot + 1) & mask) {
      if (slots_[slot] == 0) {
        // One more than the offset, since the first word's offset is 0 and 0 marks an empty slot.
        slots_[slot] = at + 1;
        break;
      }
      // Records with the same canonical form share one slot.
      if (Canonical(slots_[slot] - 1) == word) break;
    }
  }
}

bool WordTable::Contains(std::string_view canonical) const {
  if (slots_.empty()) return false;
  const std::size_t mask = slots_.size() - 1;
  // Ends because Seal leaves at least half the slots empty.
  for (std::size_t slot = Hash(canonical) & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
    if (Canonical(slots_[slot] - 1) == canonical) return true;
  }
  return false;
}

WordTable::Step WordTable::WordAt(std::size_t& cursor, std::string_view& word) const {
  if (cursor == words_.size()) return Step::End;
  if (cursor > words_.size()) return Step::BadCursor;
  const auto length = static_cast<std::uint8_t>(words_[cursor]);
  // The cursor is below the size here, so the subtraction cannot wrap.
  if (length > words_.size() - cursor - 1) return Step::BadCursor;
  word = {words_.data() + cursor + 1, length};
  cursor += 1 + length;
  return Step::Word;
}

}  // namespace lexiform::library
