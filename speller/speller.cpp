/*
 * Checks words and suggests others by way of one key: a word is lowered, turned into code page 437
 * and then into the canonical form under which words_ holds it. Check looks such keys up, and
 * Accept adds them. Suggest hands its key to search_, then ranks the candidates by typing cost
 * against their decoded letters. Check is const, while Suggest reuses candidates_ and the search's
 * own state from call to call.
 */
#include "speller/speller.h"

#include <algorithm>

#include "dictionary/dictionary_format.h"
#include "dictionary/reader/canonical_word.h"
#include "speller/dictionary_words.h"
#include "speller/error_model.h"
#include "speller/letter_case.h"
#include "wordlist/code_page.h"
#include "wordlist/file_name.h"

namespace lexiform {

namespace {

constexpr char32_t kRightQuote = U'\u2019';
constexpr char32_t kReplacement = U'\uFFFD';
constexpr std::uint8_t kLowSevenBits = 0x7F;

std::u32string Lowered(std::u32string_view word, bool allCapitals) {
  std::u32string out(word);
  for (char32_t& c : out) c = allCapitals ? LowerLetter(c) : LowerAsciiLetter(c);
  return out;
}

// The key of a word in the set; empty for a word no dictionary holds.
bool KeyOf(std::u32string_view word, std::string& key) {
  std::string cp437;
  if (!WordToCp437(word, cp437)) return false;
  // An empty word succeeds with an empty key, so callers that need a real word test for that too.
  key = cp437.empty() ? std::string() : CanonicalOfWord(cp437);
  return true;
}

}  // namespace

std::u32string DecodeUtf8Word(std::string_view utf8) {
  std::u32string out;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t c = 0;
    const int length = DecodeUtf8(bytes + at, utf8.size() - at, c);
    if (length == 0) {
      // Moving on by one byte keeps the loop going and lets decoding pick up at the next sound
      // character. Code page 437 has no U+FFFD, so such a word gets no key.
      out.push_back(kReplacement);
      ++at;
    } else {
      out.push_back(c);
      at += static_cast<std::size_t>(length);
    }
  }
  return out;
}

std::string EncodeUtf8Word(std::u32string_view word) {
  std::string out;
  for (char32_t c : word) AppendUtf8(out, c);
  return out;
}

bool WordToCp437(std::u32string_view word, std::string& cp437) {
  cp437.clear();
  for (char32_t c : word) {
    if (c == kRightQuote) c = U'\'';
    const auto byte = UnicodeToCp437(c);
    if (!byte) return false;
    cp437.push_back(static_cast<char>(*byte));
  }
  return true;
}

// Gives one character per byte. For forms of two bytes or more, a byte's letter must not depend on
// its neighbours: sound_key.cpp tabulates this mapping byte by byte.
std::u32string DisplayOfCanonical(std::string_view canonical) {
  std::u32string out;
  if (canonical.size() == 1) {
    // A form of one byte is read without its top bit: 0xE1 gives 0x61, "a".
    out.push_back(Cp437ToUnicode(static_cast<std::uint8_t>(canonical[0]) & kLowSevenBits));
    return out;
  }
  for (char c : canonical) {
    auto byte = static_cast<std::uint8_t>(c);
    if (byte >= AccentFirst - AccentShift && byte <= AccentLast - AccentShift) {
      byte = static_cast<std::uint8_t>(byte + AccentShift);
    }
    out.push_back(Cp437ToUnicode(byte));
  }
  return out;
}

ReadOutcome Speller::Load(std::string_view path) {
  ReadOutcome outcome = LoadDictionaryWords(FileNameString(path).data(), words_);
  // Done whatever the outcome, since anything the search worked out belongs to the former words.
  search_.Forget();
  return outcome;
}

Verdict Speller::Check(std::u32string_view word) const {
  Verdict whole = CheckWhole(word);
  if (whole != Verdict::Misspelled || word.find(U'-') == std::u32string_view::npos) return whole;
  // A word joined by hyphens that the dictionary lacks is right when each
  // of its parts is.
  for (std::size_t start = 0; start <= word.size();) {
    std::size_t end = word.find(U'-', start);
    if (end == std::u32string_view::npos) end = word.size();
    if (end == start || CheckWhole(word.substr(start, end - start)) != Verdict::Correct) return whole;
    start = end + 1;
  }
  return Verdict::Correct;
}

Verdict Speller::CheckWhole(std::u32string_view word) const {
  bool representable = false;
  std::string key;
  for (bool allCapitals : {false, true}) {
    // One lowering may fit the code page where the other does not: it has "à" but not "À", so "À"
    // gets a key only in the second round. Hence the loop goes on instead of giving up.
    if (!KeyOf(Lowered(word, allCapitals), key)) continue;
    representable = true;
    if (words_.Contains(key)) return Verdict::Correct;
  }
  return representable ? Verdict::Misspelled : Verdict::NotInCodePage;
}

Verdict Speller::CheckUtf8(std::string_view word) const { return Check(DecodeUtf8Word(word)); }

bool Speller::Accept(std::u32string_view word) {
  bool any = false;
  std::string key;
  // Both lowerings go in, so "École" is stored as "école" and as "École", and CheckWhole finds it
  // in either round.
  for (bool allCapitals : {true, false}) {
    if (!KeyOf(Lowered(word, allCapitals), key) || key.empty()) continue;
    words_.Add(key);
    any = true;
  }
  return any;
}

std::vector<std::u32string> Speller::Suggest(std::u32string_view word, std::size_t most) {
  std::vector<std::u32string> out;
  const std::u32string lowered = Lowered(word, true);
  std::string key;
  if (most == 0 || !KeyOf(lowered, key) || key.empty()) return out;
  search_.Find(key, candidates_);
  struct Ranked {
    int Cost;
    std::size_t Word;
    std::u32string Text;
  };
  std::vector<Ranked> ranked;
  ranked.reserve(candidates_.size());
  for (const SuggestionSearch::Candidate& candidate : candidates_) {
    std::u32string text = DisplayOfCanonical(words_.Word(candidate.Word));
    const int cost = TypingCost(lowered, text);
    ranked.push_back({cost, candidate.Word, std::move(text)});
  }
  // Keeps more than asked for, 28 for 10, because the loop below drops some. The min also keeps
  // the sort's middle within the vector.
  const std::size_t keep = std::min(ranked.size(), most * 2 + 8);
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(keep), ranked.end(),
                    [](const Ranked& a, const Ranked& b) {
                      // Equal costs fall back to the index in the set, since partial_sort promises
                      // no order among equals.
                      return a.Cost != b.Cost ? a.Cost < b.Cost : a.Word < b.Word;
                    });
  const CaseShape shape = ShapeOf(word);
  for (std::size_t i = 0; i < keep && out.size() < most; ++i) {
    std::u32string text = std::move(ranked[i].Text);
    ApplyShape(text, shape);
    // Compared after the shape is applied, as that can make two words one: "école" and "École"
    // both become "École" for a word with a capital first letter. The checked word itself is never
    // offered.
    if (text != word && std::find(out.begin(), out.end(), text) == out.end()) out.push_back(std::move(text));
  }
  return out;
}

std::vector<std::string> Speller::SuggestUtf8(std::string_view word, std::size_t most) {
  std::vector<std::string> out;
  for (const std::u32string& s : Suggest(DecodeUtf8Word(word), most)) out.push_back(EncodeUtf8Word(s));
  return out;
}

}  // namespace lexiform
