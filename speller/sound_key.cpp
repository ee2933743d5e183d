#include "speller/sound_key.h"

#include <algorithm>

#include "speller/speller.h"

namespace lexiform {

namespace {

constexpr char kBaseOfLatin1[] = "aaaaaaaceeeeiiiidnooooo/ouuuuyty";  // U+00E0 to U+00FF
// The classes a key is made of, for the keys one class longer.
constexpr char kClasses[] = "aklmnprstfg";
// Keys shorter than this meet too many words to be worth a look.
constexpr std::size_t kShortestKey = 4;
constexpr std::size_t kFewestSlots = 16;

char ClassOf(char32_t c) {
  if (c >= 0xE0 && c <= 0xFF) c = static_cast<char32_t>(kBaseOfLatin1[c - 0xE0]);
  switch (c) {
    case U'a': case U'e': case U'i': case U'o': case U'u': return 'a';
    case U'h': case U'w': case U'y': return 'h';
    case U'c': case U'k': case U'q': return 'k';
    case U's': case U'z': case U'x': return 's';
    case U'f': case U'v': return 'f';
    case U'd': case U't': return 't';
    case U'b': case U'p': return 'p';
    case U'g': case U'j': return 'g';
    case U'l': case U'm': case U'n': case U'r': return static_cast<char>(c);
    default: return 0;
  }
}

std::uint32_t HashOf(std::string_view key) {
  std::uint32_t h = 2166136261u;
  for (char c : key) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// The classes of the characters below 256, and what the bytes of a
// canonical form of two bytes or more stand for: worked out once.
struct Tables {
  Tables() {
    for (char32_t c = 0; c < 256; ++c) Class[c] = ClassOf(c);
    for (int b = 0; b < 256; ++b) {
      const std::string pair = {static_cast<char>(b), 'a'};
      Letter[b] = DisplayOfCanonical(pair)[0];
    }
  }
  char Class[256];
  char32_t Letter[256];
};

const Tables& TablesOnce() {
  static const Tables tables;
  return tables;
}

// The key of the `size` letters that letterAt gives.
template <class LetterAt>
void KeyOfLetters(std::size_t size, LetterAt letterAt, std::string& key) {
  const Tables& tables = TablesOnce();
  key.clear();
  char last = 0;
  for (std::size_t i = 0; i < size; ++i) {
    char32_t c = letterAt(i);
    if (c == U'p' && i + 1 < size && letterAt(i + 1) == U'h') {
      c = U'f';
      ++i;
    }
    const char cls = c < 256 ? tables.Class[c] : 0;
    if (cls == 0) continue;
    if (key.empty()) {
      key.push_back(cls == 'h' ? 'a' : cls);
      last = cls;
      continue;
    }
    if (cls == 'a' || cls == 'h') {
      last = cls;
      continue;
    }
    if (cls != last) key.push_back(cls);
    last = cls;
  }
}

void SoundKeyInto(std::u32string_view word, std::string& key) {
  KeyOfLetters(word.size(), [word](std::size_t i) { return word[i]; }, key);
}

// The key of a canonical form of the set, read as its letters
// (DisplayOfCanonical) without making them.
void SoundKeyOfCanonical(std::string_view canonical, std::string& key) {
  if (canonical.size() < 2) {
    SoundKeyInto(DisplayOfCanonical(canonical), key);
    return;
  }
  const char32_t* letters = TablesOnce().Letter;
  KeyOfLetters(
      canonical.size(), [canonical, letters](std::size_t i) { return letters[static_cast<unsigned char>(canonical[i])]; },
      key);
}

// Entries in the order of their hashes, a byte of it at a time from the
// lowest (the order of entries of one hash does not matter).
void SortByHash(std::vector<SoundIndexEntry>::iterator first, std::vector<SoundIndexEntry>::iterator last) {
  constexpr int kDigitBits = 8;
  constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
  static_assert((32 / kDigitBits) % 2 == 0, "an even count of passes ends where it began");
  if (first == last) return;
  std::vector<SoundIndexEntry> other(static_cast<std::size_t>(last - first));
  SoundIndexEntry* from = &*first;
  SoundIndexEntry* to = other.data();
  const std::size_t count = other.size();
  for (int shift = 0; shift < 32; shift += kDigitBits) {
    std::size_t starts[kDigits] = {};
    for (std::size_t i = 0; i < count; ++i) ++starts[(from[i].Hash >> shift) & (kDigits - 1)];
    std::size_t at = 0;
    for (std::size_t& start : starts) {
      const std::size_t n = start;
      start = at;
      at += n;
    }
    for (std::size_t i = 0; i < count; ++i) to[starts[(from[i].Hash >> shift) & (kDigits - 1)]++] = from[i];
    std::swap(from, to);
  }
  // Four passes: the sorted entries are back where they started.
}

}  // namespace

std::string SoundKey(std::u32string_view word) {
  std::string key;
  SoundKeyInto(word, key);
  return key;
}

void SoundIndex::Extend() {
  const std::size_t count = words_.Size();
  const std::size_t before = entries_.size();
  std::string key;
  for (std::size_t i = indexed_; i < count; ++i) {
    // A key has a class per letter at most.
    const std::string_view canonical = words_.Word(i);
    if (canonical.size() < kShortestKey) continue;
    SoundKeyOfCanonical(canonical, key);
    if (key.size() >= kShortestKey) entries_.push_back({HashOf(key), static_cast<std::uint32_t>(i)});
  }
  indexed_ = count;
  const auto byHash = [](const Entry& a, const Entry& b) { return a.Hash < b.Hash; };
  SortByHash(entries_.begin() + static_cast<std::ptrdiff_t>(before), entries_.end());
  std::inplace_merge(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(before), entries_.end(),
                     byHash);
  // Where each hash's run starts, in a table at most half full. Built
  // aside and taken over whole.
  std::size_t runs = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) runs += i == 0 || entries_[i].Hash != entries_[i - 1].Hash;
  std::size_t slots = kFewestSlots;
  while (slots < 2 * runs) slots *= 2;
  std::vector<Slot> table(slots, Slot{0, kNoRun});
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (i > 0 && entries_[i].Hash == entries_[i - 1].Hash) continue;
    std::size_t at = entries_[i].Hash & (slots - 1);
    while (table[at].Start != kNoRun) at = (at + 1) & (slots - 1);
    table[at] = {entries_[i].Hash, static_cast<std::uint32_t>(i)};
  }
  runs_.swap(table);
}

void SoundIndex::Lookup(std::string_view key, std::vector<std::size_t>& out) const {
  if (key.size() < kShortestKey || runs_.empty()) return;
  const std::uint32_t hash = HashOf(key);
  const std::size_t mask = runs_.size() - 1;
  for (std::size_t at = hash & mask; runs_[at].Start != kNoRun; at = (at + 1) & mask) {
    if (runs_[at].Hash != hash) continue;
    for (auto it = entries_.begin() + runs_[at].Start; it != entries_.end() && it->Hash == hash; ++it) {
      out.push_back(it->Word);
    }
    return;
  }
}

void SoundIndex::Find(const std::string& key, bool wide, std::vector<std::size_t>& out) {
  if (indexed_ != words_.Size()) Extend();
  Lookup(key, out);
  std::string other;
  // One class less (never the first); when wide, one more or one changed.
  for (std::size_t i = 1; i < key.size(); ++i) {
    other = key;
    other.erase(i, 1);
    Lookup(other, out);
  }
  if (!wide) return;
  for (std::size_t i = 1; i <= key.size(); ++i) {
    for (const char* c = kClasses + 1; *c != 0; ++c) {
      other = key;
      other.insert(i, 1, *c);
      Lookup(other, out);
      if (i < key.size() && *c != key[i]) {
        other = key;
        other[i] = *c;
        Lookup(other, out);
      }
    }
  }
  // Two classes swapped.
  for (std::size_t i = 1; i + 1 < key.size(); ++i) {
    other = key;
    std::swap(other[i], other[i + 1]);
    if (other != key) Lookup(other, out);
  }
}

}  // namespace lexiform
