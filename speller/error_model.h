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
// both are lower-case.
int TypingCost(std::u32string_view typed, std::u32string_view intended);

}  // namespace lexiform
