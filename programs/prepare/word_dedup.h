// Keeping each word once: words offered in any order of lines, each
// compared with the words kept so far through a hash table. Of a word
// that comes more than once, the one of the lowest line is kept and the
// others are logged as duplicates of it.
//
// The table, the entries and the words' bytes lie wherever memory put
// them, and most words need all three: so an entry is handled a few calls
// after it is offered, its bytes, then its slot, fetched meanwhile.
#pragma once

#include <cstdint>
#include <vector>

#include "programs/prepare/drop_log.h"
#include "programs/prepare/word_entry.h"

namespace lexiform::prepare {

class WordDedup {
 public:
  // Kept entries are appended to `kept`.
  WordDedup(const std::uint8_t* buffer, DropLog& log, std::vector<WordEntry>& kept);

  // `word` with its line moved on by `lineOffset`.
  void Offer(const PieceWord& word, std::uint32_t lineOffset);
  // Handles the entries still in flight.
  void Flush();

 private:
  struct Pending {
    PieceWord Word;
    std::uint64_t Hash;
  };
  static constexpr std::size_t kInFlight = 16;
  // Offered this many calls before, an entry's bytes have arrived: it is
  // hashed and its slot asked for.
  static constexpr std::size_t kHashAfter = kInFlight / 2;

  void HashOne(Pending& pending);
  void Settle(const Pending& pending);
  void Log(WordBytes word, std::uint32_t line, std::uint32_t firstLine);
  void Grow();
  void Place(std::uint32_t index, std::uint64_t hash);

  const std::uint8_t* buffer_;
  DropLog& log_;
  std::vector<WordEntry>& kept_;
  // Entry number + 1 in kept_ of each occupied slot, 0 for a free one.
  std::vector<std::uint32_t> slots_;
  std::uint64_t mask_;
  Pending ring_[kInFlight];
  std::size_t offered_ = 0;
  std::size_t hashed_ = 0;
  std::size_t settled_ = 0;
};

}  // namespace lexiform::prepare
