// The words the compiler has written so far, each with the line of its
// first record, so that a word written again further down is found.
//
// The words lie one after another in an arena of large blocks (a length
// byte, the bytes, the line as a base-128 number); a table of arena
// positions, probed linearly from the word's hash, finds them. Nothing is
// allocated per word, and the whole takes a small multiple of the bytes
// of the distinct words.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace lexiform::lint {

class SeenWords {
 public:
  // `blockLimit` bounds the arena at that many blocks of ArenaBlockSize;
  // past it no more words are taken (see Full).
  explicit SeenWords(std::size_t blockLimit = MaxArenaBlocks);

  // The line of the first record of `word` when it has been seen before;
  // otherwise `word` is taken with `line` and nothing is returned.
  // `word` has at most 30 bytes.
  std::optional<std::int64_t> FindOrAdd(std::string_view word, std::int64_t line);

  // A word could not be taken because the arena is at its limit; later
  // repeats of words not taken are not found.
  bool Full() const { return full_; }

  static constexpr std::size_t ArenaBlockSize = std::size_t{1} << 20;
  // Arena positions are held in 32 bits.
  static constexpr std::size_t MaxArenaBlocks = (std::uint64_t{1} << 32) / ArenaBlockSize - 1;

 private:
  std::uint64_t Hash(std::string_view word) const;
  std::string_view WordAt(std::uint32_t position) const;
  std::int64_t LineAt(std::uint32_t position) const;
  bool Append(std::string_view word, std::int64_t line, std::uint32_t& position);
  void Grow();

  std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
  std::size_t used_ = ArenaBlockSize;  // bytes used in the last block
  std::size_t blockLimit_;
  // Arena position + 1 of each word; 0 is a free slot. A power of two in
  // size, at most half full.
  std::vector<std::uint32_t> slots_;
  std::size_t count_ = 0;
  bool full_ = false;
};

}  // namespace lexiform::lint
