// The words of a list as the compiler needs them, from the list's bytes:
// taken in pieces at the same time, each word kept once, the one-letter
// words a to z added where missing, all of them in the one order of words,
// and those whose record could not be written marked dropped.
//
// The pieces are taken by a few threads, each writing the words of its
// piece in the piece's own bytes. The words are then shared out among the
// threads by ranges of their order keys, so that each thread finds the
// repeated words of its range and sorts it, and the ranges follow each
// other in order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "programs/prepare/drop_log.h"
#include "programs/prepare/word_entry.h"
#include "programs/prepare/word_intake.h"

namespace lexiform::prepare {

struct PreparedWords {
  // In order, share after share; a dropped word has End 0.
  std::vector<std::vector<WordEntry>> Shares;
  std::uint32_t Lines = 0;
  std::uint32_t EmptyLines = 0;
  std::string AddedLetters;
  std::optional<IntakeFailure> Failure;
};

// `buffer` holds the list's `size` bytes and IntakeSpare more; the words
// stay in it. At most `threads` threads (1: none besides the caller).
void PrepareWords(std::vector<std::uint8_t>& buffer, std::size_t size, TextForm form,
                  unsigned threads, PreparedWords& out, DropLog& log);

// The threads worth using for a list of `size` bytes on this machine.
unsigned ThreadsFor(std::size_t size);

}  // namespace lexiform::prepare
