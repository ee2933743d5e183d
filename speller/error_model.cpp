#include "speller/error_model.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace lexiform {

namespace {

constexpr int kAccentCost = 20;
constexpr int kVowelCost = 75;
constexpr int kNeighbourKeyCost = 80;
constexpr int kSoundAlikeCost = 70;
constexpr int kDoubledCost = 35;
constexpr int kJoinerCost = 35;
constexpr int kLeftOutCost = 70;
constexpr int kVowelLeftOutCost = 60;
constexpr int kPutInCost = 95;
constexpr int kVowelPutInCost = 75;
constexpr int kNeighbourPutInCost = 85;
constexpr int kSwapCost = 60;
constexpr int kIeSwapCost = 35;
constexpr int kFirstLetterExtra = 30;
constexpr std::size_t kLongestWord = 64;
// The most letters of a typed word that one spelling rule takes.
constexpr std::size_t kLongestRule = 4;

constexpr char kBaseOfLatin1[] = "aaaaaaaceeeeiiiidnooooo/ouuuuyty";  // U+00E0 to U+00FF

char32_t BaseLetter(char32_t c) {
  if (c >= 0xE0 && c <= 0xFF) return static_cast<char32_t>(kBaseOfLatin1[c - 0xE0]);
  return c;
}

bool IsVowel(char32_t c) {
  c = BaseLetter(c);
  return c == U'a' || c == U'e' || c == U'i' || c == U'o' || c == U'u' || c == U'y';
}

bool IsJoinerChar(char32_t c) { return c == U'\'' || c == U'-'; }

// QWERTY rows, each shifted by a quarter key more than the one above.
constexpr const char* kKeyRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr int kRowShiftQuarters[] = {0, 1, 3};

bool NeighbourKeysByRows(char32_t a, char32_t b) {
  int ax = -1, ay = -1, bx = -1, by = -1;
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; kKeyRows[row][i] != 0; ++i) {
      const int x = 4 * i + kRowShiftQuarters[row];
      if (static_cast<char32_t>(kKeyRows[row][i]) == a) { ax = x; ay = row; }
      if (static_cast<char32_t>(kKeyRows[row][i]) == b) { bx = x; by = row; }
    }
  }
  if (ax < 0 || bx < 0) return false;
  if (ay == by) return std::abs(ax - bx) == 4;
  return std::abs(ay - by) == 1 && std::abs(ax - bx) <= 3;
}

// The answers for the letters a to z, worked out once.
struct NeighbourTable {
  NeighbourTable() {
    for (int a = 0; a < 26; ++a) {
      for (int b = 0; b < 26; ++b) Near[a][b] = NeighbourKeysByRows(U'a' + a, U'a' + b);
    }
  }
  bool Near[26][26];
};

bool NeighbourKeys(char32_t a, char32_t b) {
  static const NeighbourTable table;
  if (a < U'a' || a > U'z' || b < U'a' || b > U'z') return false;
  return table.Near[a - U'a'][b - U'a'];
}

constexpr const char* kSoundAlikePairs[] = {"cs", "ck", "sz", "iy", "kq", "gj", "mn",
                                            "td", "bp", "fv", "vw", "sc", "xz"};

bool SoundAlike(char32_t a, char32_t b) {
  for (const char* pair : kSoundAlikePairs) {
    const auto x = static_cast<char32_t>(pair[0]);
    const auto y = static_cast<char32_t>(pair[1]);
    if ((a == x && b == y) || (a == y && b == x)) return true;
  }
  return false;
}

int ChangeCostOfLetters(char32_t typed, char32_t intended) {
  if (typed == intended) return 0;
  if (BaseLetter(typed) == BaseLetter(intended)) return kAccentCost;
  if (IsVowel(typed) && IsVowel(intended)) return kVowelCost;
  if (SoundAlike(typed, intended)) return kSoundAlikeCost;
  if (NeighbourKeys(typed, intended)) return kNeighbourKeyCost;
  return PlainEditCost;
}

// The costs for the letters a to z, worked out once.
struct ChangeTable {
  ChangeTable() {
    for (int a = 0; a < 26; ++a) {
      for (int b = 0; b < 26; ++b) Cost[a][b] = static_cast<std::int16_t>(ChangeCostOfLetters(U'a' + a, U'a' + b));
    }
  }
  std::int16_t Cost[26][26];
};

int ChangeCost(char32_t typed, char32_t intended) {
  static const ChangeTable table;
  if (typed >= U'a' && typed <= U'z' && intended >= U'a' && intended <= U'z') {
    return table.Cost[typed - U'a'][intended - U'a'];
  }
  return ChangeCostOfLetters(typed, intended);
}

// A letter of the typed word that the intended one lacks, between
// `before` and `after` of the typed word (0 at its ends).
int PutInCost(char32_t c, char32_t before, char32_t after) {
  if (c == before || c == after) return kDoubledCost;
  if (IsJoinerChar(c)) return kJoinerCost;
  if (NeighbourKeys(c, before) || NeighbourKeys(c, after)) return kNeighbourPutInCost;
  if (IsVowel(c)) return kVowelPutInCost;
  return kPutInCost;
}

// A letter of the intended word that the typed one lacks, between
// `before` and `after` of the intended word.
int LeftOutCost(char32_t c, char32_t before, char32_t after) {
  if (c == before || c == after) return kDoubledCost;
  if (IsJoinerChar(c)) return kJoinerCost;
  if (IsVowel(c)) return kVowelLeftOutCost;
  return kLeftOutCost;
}

struct SpellingRule {
  std::u32string_view Typed;
  std::u32string_view Intended;
  int Cost;
};
constexpr SpellingRule kSpellingRules[] = {
    {U"f", U"ph", 50},    {U"ph", U"f", 50},    {U"k", U"ck", 45},   {U"ck", U"k", 45},
    {U"c", U"ck", 50},    {U"ck", U"c", 50},    {U"x", U"ks", 55},   {U"ks", U"x", 55},
    {U"x", U"cks", 60},   {U"shun", U"tion", 50}, {U"shun", U"sion", 55}, {U"sion", U"tion", 45},
    {U"tion", U"sion", 45}, {U"k", U"ch", 60},  {U"ch", U"k", 60},   {U"j", U"dg", 60},
    {U"s", U"ss", 40},    {U"z", U"s", 55},     {U"ee", U"ea", 55},  {U"ea", U"ee", 55},
    {U"er", U"re", 50},   {U"re", U"er", 50},   {U"ant", U"ent", 45}, {U"ent", U"ant", 45},
    {U"ance", U"ence", 45}, {U"ence", U"ance", 45}, {U"able", U"ible", 45}, {U"ible", U"able", 45},
    {U"w", U"wh", 55},    {U"gh", U"", 70},     {U"n", U"kn", 60},   {U"r", U"wr", 60},
};

// The rules by the last letter of their typed part, so that a cell looks
// only at the rules that can end there.
struct RulesByLastLetter {
  RulesByLastLetter() {
    for (const SpellingRule& rule : kSpellingRules) {
      const char32_t last = rule.Typed.back();
      if (last < 128) Rules[last].push_back(&rule);
    }
  }
  std::vector<const SpellingRule*> Rules[128];
};

bool EndsWith(std::u32string_view text, std::size_t end, std::u32string_view part) {
  return part.size() <= end && text.substr(end - part.size(), part.size()) == part;
}

// What the rows of one typed word need, worked out once for all the words
// it is measured against (a ranking measures one typed word against many).
struct TypedRows {
  static constexpr std::size_t kMostRulesPerRow = 8;
  std::u32string Typed;
  int PutIn[kLongestWord + 1];
  // The row of the change table for a letter a to z, else none.
  const std::int16_t* ChangeRow[kLongestWord + 1];
  // Whether the row's letter may be one of two swapped, and what it costs.
  bool MaySwap[kLongestWord + 1];
  int SwapCost[kLongestWord + 1];
  // The spelling rules whose typed part ends at the row; none for a row
  // whose letter is not ASCII.
  std::uint8_t RuleCount[kLongestWord + 1];
  const SpellingRule* Rules[kLongestWord + 1][kMostRulesPerRow];

  void Prepare(std::u32string_view typed, const RulesByLastLetter& rules, const ChangeTable& changes) {
    Typed.assign(typed);
    const std::size_t n = typed.size();
    for (std::size_t i = 1; i <= n; ++i) {
      const char32_t c = typed[i - 1];
      PutIn[i] = PutInCost(c, i >= 2 ? typed[i - 2] : 0, i < n ? typed[i] : U'\0');
      ChangeRow[i] = c >= U'a' && c <= U'z' ? changes.Cost[c - U'a'] : nullptr;
      MaySwap[i] = i > 1 && typed[i - 1] != typed[i - 2];
      const bool ie = i > 1 && ((typed[i - 2] == U'i' && typed[i - 1] == U'e') ||
                                (typed[i - 2] == U'e' && typed[i - 1] == U'i'));
      SwapCost[i] = ie ? kIeSwapCost : kSwapCost;
      RuleCount[i] = 0;
      if (c >= 128) continue;
      for (const SpellingRule* rule : rules.Rules[c]) {
        if (rule->Typed.size() > i || !EndsWith(typed.substr(0, i), i, rule->Typed)) continue;
        if (RuleCount[i] < kMostRulesPerRow) Rules[i][RuleCount[i]++] = rule;
      }
    }
  }
};

}  // namespace

int TypingCost(std::u32string_view typed, std::u32string_view intended, int limit) {
  static const RulesByLastLetter rules;
  static const ChangeTable changes;
  const std::size_t n = std::min(typed.size(), kLongestWord);
  const std::size_t m = std::min(intended.size(), kLongestWord);
  typed = typed.substr(0, n);
  intended = intended.substr(0, m);
  // Reused from call to call: a ranking measures one typed word against
  // many, with many costs.
  static thread_local TypedRows rows;
  static thread_local std::array<int, (kLongestWord + 1) * (kLongestWord + 1)> cost;
  if (typed != std::u32string_view(rows.Typed)) rows.Prepare(typed, rules, changes);
  const std::size_t width = m + 1;
  // A letter's cost to leave out depends on its column alone, and so
  // does which row of the change table it reads.
  int leftOut[kLongestWord + 1];
  int changeColumn[kLongestWord + 1];
  int* const first = cost.data();
  first[0] = 0;
  for (std::size_t j = 1; j <= m; ++j) {
    const char32_t c = intended[j - 1];
    leftOut[j] = LeftOutCost(c, j >= 2 ? intended[j - 2] : 0, j < m ? intended[j] : U'\0');
    changeColumn[j] = c >= U'a' && c <= U'z' ? static_cast<int>(c - U'a') : -1;
    first[j] = first[j - 1] + leftOut[j];
  }
  // Row 0 starts at no cost.
  int rowLeasts[kLongestRule];
  rowLeasts[0] = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    const char32_t t = typed[i - 1];
    const int putIn = rows.PutIn[i];
    const std::int16_t* changeRow = rows.ChangeRow[i];
    const bool maySwap = rows.MaySwap[i];
    const int swapCost = rows.SwapCost[i];
    const std::size_t ruleCount = rows.RuleCount[i];
    const SpellingRule* const* rowRules = rows.Rules[i];
    int* const row = cost.data() + i * width;
    const int* const up = row - width;
    int rowLeast = 1 << 28;
    for (std::size_t j = 0; j <= m; ++j) {
      int best = up[j] + putIn;
      if (j > 0) {
        best = std::min(best, row[j - 1] + leftOut[j]);
        const char32_t u = intended[j - 1];
        int change = changeRow != nullptr && changeColumn[j] >= 0 ? changeRow[changeColumn[j]]
                                                                  : ChangeCostOfLetters(t, u);
        if (change != 0 && i == 1 && j == 1) change += kFirstLetterExtra;
        best = std::min(best, up[j - 1] + change);
        if (maySwap && j > 1 && t == intended[j - 2] && typed[i - 2] == u) {
          best = std::min(best, up[j - 2 - width] + swapCost);
        }
      }
      for (std::size_t r = 0; r < ruleCount; ++r) {
        const SpellingRule& rule = *rowRules[r];
        if (rule.Intended.size() > j) continue;
        if (!rule.Intended.empty() && rule.Intended.back() != intended[j - 1]) continue;
        if (EndsWith(intended.substr(0, j), j, rule.Intended)) {
          best = std::min(best, cost[(i - rule.Typed.size()) * width + j - rule.Intended.size()] + rule.Cost);
        }
      }
      row[j] = best;
      rowLeast = std::min(rowLeast, best);
    }
    // No cost falls, and a rule reaches back at most kLongestRule rows:
    // once that many rows are all over the limit, so is the end.
    rowLeasts[i % kLongestRule] = rowLeast;
    if (i + 1 >= kLongestRule &&
        *std::min_element(rowLeasts, rowLeasts + kLongestRule) > limit) {
      return limit + 1;
    }
  }
  return cost[n * width + m];
}

int PlainTypingCost(std::u32string_view typed, std::u32string_view intended, int limit) {
  static const RulesByLastLetter rules;
  const std::size_t n = std::min(typed.size(), kLongestWord);
  const std::size_t m = std::min(intended.size(), kLongestWord);
  typed = typed.substr(0, n);
  intended = intended.substr(0, m);
  std::vector<int> cost;
  cost.assign((n + 1) * (m + 1), 0);
  const auto at = [&](std::size_t i, std::size_t j) -> int& { return cost[i * (m + 1) + j]; };
  const auto typedAt = [&](std::size_t i) { return i < n ? typed[i] : U'\0'; };
  const auto intendedAt = [&](std::size_t j) { return j < m ? intended[j] : U'\0'; };
  at(0, 0) = 0;
  // A letter's cost to leave out depends on its column alone, and to put
  // in on its row alone: worked out once per column and per row.
  int leftOut[kLongestWord + 1];
  for (std::size_t j = 1; j <= m; ++j) {
    leftOut[j] = LeftOutCost(intended[j - 1], j >= 2 ? intended[j - 2] : 0, intendedAt(j));
  }
  int rowLeasts[kLongestRule];
  for (std::size_t i = 0; i <= n; ++i) {
    // Row 0 starts at no cost.
    int rowLeast = i == 0 ? 0 : 1 << 28;
    const int putIn = i > 0 ? PutInCost(typed[i - 1], i >= 2 ? typed[i - 2] : 0, typedAt(i)) : 0;
    for (std::size_t j = 0; j <= m; ++j) {
      if (i == 0 && j == 0) continue;
      int best = 1 << 28;
      if (i > 0) best = std::min(best, at(i - 1, j) + putIn);
      if (j > 0) best = std::min(best, at(i, j - 1) + leftOut[j]);
      if (i > 0 && j > 0) {
        int change = ChangeCost(typed[i - 1], intended[j - 1]);
        if (change != 0 && i == 1 && j == 1) change += kFirstLetterExtra;
        best = std::min(best, at(i - 1, j - 1) + change);
      }
      if (i > 1 && j > 1 && typed[i - 1] == intended[j - 2] && typed[i - 2] == intended[j - 1] &&
          typed[i - 1] != typed[i - 2]) {
        const bool ie = (typed[i - 2] == U'i' && typed[i - 1] == U'e') ||
                        (typed[i - 2] == U'e' && typed[i - 1] == U'i');
        best = std::min(best, at(i - 2, j - 2) + (ie ? kIeSwapCost : kSwapCost));
      }
      if (i == 0 || typed[i - 1] >= 128) {
        at(i, j) = best;
        rowLeast = std::min(rowLeast, best);
        continue;
      }
      for (const SpellingRule* rulePointer : rules.Rules[typed[i - 1]]) {
        const SpellingRule& rule = *rulePointer;
        if (rule.Typed.size() > i || rule.Intended.size() > j) continue;
        if (!rule.Intended.empty() && rule.Intended.back() != intended[j - 1]) continue;
        if (EndsWith(typed.substr(0, i), i, rule.Typed) && EndsWith(intended.substr(0, j), j, rule.Intended)) {
          best = std::min(best, at(i - rule.Typed.size(), j - rule.Intended.size()) + rule.Cost);
        }
      }
      at(i, j) = best;
      rowLeast = std::min(rowLeast, best);
    }
    // No cost falls, and a rule reaches back at most kLongestRule rows:
    // once that many rows are all over the limit, so is the end.
    rowLeasts[i % kLongestRule] = rowLeast;
    if (i + 1 >= kLongestRule &&
        *std::min_element(rowLeasts, rowLeasts + kLongestRule) > limit) {
      return limit + 1;
    }
  }
  return at(n, m);
}

}  // namespace lexiform
