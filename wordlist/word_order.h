// The one order of words in which the dictionary's index finds every word:
// the order a prepared list is written in and the order the list check
// holds a list to.
//
// 1. Words whose first byte folds (AccentFold) to a letter a to z, the
//    words that have a row of the index, come before the words that have
//    none (digits, apostrophes, Ç 0x80, bytes of 0xA6 and above, ...).
// 2. Words with a row follow their folded bytes, compared byte for byte as
//    unsigned values; a word that is the beginning of a longer one comes
//    first. Words that fold alike follow their own bytes.
// 3. Words without a row follow their own bytes.
//
// So each one-letter word a to z opens its row before every other word of
// it, each row is in order of folded second byte, and no word without a
// row stands between two rows. The order is total: only equal words
// compare equal.
#pragma once

#include <cstdint>
#include <span>

namespace lexiform {

using WordBytes = std::span<const std::uint8_t>;

// Whether a word beginning with `first` has a row of the index.
inline bool HasIndexRow(std::uint8_t first);

// Negative when `a` comes before `b`, 0 when they are the same word,
// positive when `a` comes after `b`.
int CompareWords(WordBytes a, WordBytes b);

// CompareWords for two words that are the same in their first `shared`
// bytes and differ in the next one, or of which one is the beginning of
// the other (`shared` is then the shorter one's length): the bytes the
// compiler's SharedPrefix gives. Of the same sign as CompareWords; it looks
// at the two bytes after the shared ones, and at the rest only when they
// fold alike (an accented letter against its own). The check of a list
// orders each word against the one before it this way.
inline int CompareWordsAfterShared(WordBytes a, WordBytes b, std::size_t shared);

// A number that orders words by their first bytes: when the keys of two
// words differ, the smaller key belongs to the word that comes first;
// when they are equal, CompareWords decides. Sorting by key and then by
// CompareWords among equal keys gives the order at the cost of one
// integer comparison for most pairs.
std::uint64_t WordOrderKey(WordBytes word);

// The key's continuation: bytes 8 to 15 of the word, mapped as the key
// maps them, with missing bytes 0. When the keys of two words are equal
// and their continuations differ, the smaller continuation belongs to the
// word that comes first; when both are equal, CompareWords decides.
std::uint64_t WordOrderKeyAfter(WordBytes word);

}  // namespace lexiform

#include "wordlist/word_order_inline.h"
