// What counts as a prepared list, so that lexiform-prepare replaces only a
// file it could have written itself: an existing output that is not one
// is refused (unless --force), and a slip of the arguments cannot replace
// the user's own list.
//
// A file is a prepared list when its first PreparedFormWindow bytes (or
// all of it, if it is shorter) are whole lines, each a word of 1 to 30
// bytes ended by CR LF, with no byte below 0x20 and no capital A to Z,
// each word after the one before in the one order of words
// (wordlist/word_order.h). Where the window ends inside the file, the
// piece of a line it cuts off is held to the same bytes and length.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lexiform::prepare {

inline constexpr std::size_t PreparedFormWindow = 0xF000;

// `bytes` are the first `count` bytes of a file of `fileSize` bytes.
bool LooksPrepared(const std::uint8_t* bytes, std::size_t count, std::uint64_t fileSize);

}  // namespace lexiform::prepare
