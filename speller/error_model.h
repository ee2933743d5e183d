// How people mistype and misspell, as costs of edits: what a suggestion is
// ranked by. A plain edit (a letter put in, left out or changed, two
// letters swapped) costs PlainEditCost; the edits people make more often
// cost less:
// - a letter changed for a key next to it on a QWERTY keyboard, a vowel
//   for another vowel, a letter for one that sounds alike (c/s, c/k, s/z,
//   i/y, ...), or for itself without or with an accent;
// - a letter doubled or undoubled ("occured", "untill"), an apostrophe or
//   a hyphen left out or put in;
// - two letters swapped, "ie" and "ei" least of all;
// - a spelling that sounds alike: "f" for "ph", "k" for "ck", "x" for
//   "ks", "shun" for "tion" and the other way.
// Changing the first letter costs a little more: people get it right most
// often.
#pragma once

#include <string_view>

namespace lexiform {

inline constexpr int PlainEditCost = 100;

// The cost of turning `typed` into `intended` by the cheapest edits;
// both are lower-case. A cost above `limit` may come back as limit + 1
// (the search gives up once it is sure the cost is over).
// One typed word is most often measured against many: what its rows need
// is worked out once and kept until another comes.
int TypingCost(std::u32string_view typed, std::u32string_view intended, int limit = 1 << 28);
// The same cost worked out cell by cell with nothing kept: the twin the
// tests hold TypingCost to.
int PlainTypingCost(std::u32string_view typed, std::u32string_view intended, int limit = 1 << 28);

}  // namespace lexiform
