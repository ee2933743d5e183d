// The words of a list as the compiler needs them, in two phases.
//
// TakeList reads the list in blocks (list_blocks.h); the lines of a block
// are shared out in pieces among the threads, kept for the whole reading
// (work_threads.h), and each takes its piece (word_intake.h), sorts its
// words and removes the words repeated in it, and keeps them as a run of
// records (word_run.h). Runs are merged early where that
// removes enough repeated words to pay for itself, so that a list of many
// repeats costs the memory of the words it keeps.
//
// WriteWords merges the runs into the one order of words, share of keys
// after share on the threads (run_merge.h), keeps each word once, drops
// every word whose record could not be written after the word kept before
// it or that would not read back as itself (dictionary/storable_word.h),
// adds the one-letter words a to z that are missing, and writes the
// words kept in order, each followed by CR LF.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "buffile/status.h"
#include "programs/prepare/drop_log.h"
#include "programs/prepare/early_repeats.h"
#include "programs/prepare/list_source.h"
#include "programs/prepare/word_intake.h"
#include "programs/prepare/word_run.h"

namespace lexiform::prepare {

struct IntakeSettings {
  unsigned Threads = 1;  // 1: none besides the caller
  // Bytes of the list read at a time and shared among the threads: what
  // reading costs beside the words kept.
  std::size_t BlockBytes = std::size_t{4} << 20;
  // Runs are merged early once they hold this many words, and twice as
  // many as the last such merge left.
  std::size_t FirstMergeWords = std::size_t{1} << 20;
};

// What reading the list keeps.
struct HeldWords {
  std::vector<WordRun> Runs;
  std::uint32_t Lines = 0;
  std::uint32_t EmptyLines = 0;
  std::uint32_t Letters = 0;  // the one-letter words a to z it holds (LetterBit)
  std::string AddedLetters;   // the ones it lacks, to be added
  std::optional<IntakeFailure> Failure;
  // Duplicates found within a piece, and kept words found since to repeat
  // the word of an earlier line.
  EarlyRepeats Repeats{false};
  std::vector<LineLink> Moved;
};

// Reads the list from `source`. 0, or the reading's errno value; text
// that is not valid UTF-8 stops it with `out.Failure` set.
Status TakeList(ListSource& source, TextForm form, const IntakeSettings& settings,
                HeldWords& out, DropLog& log);

// Takes a part of the prepared list, in order: 0 or an errno value.
using TextWriter = std::function<Status(const std::uint8_t* bytes, std::size_t count)>;

// Writes the words of `held` through `write` and counts them in `written`
// (those of more than one byte also in `longer`), and logs every word left
// out. 0, or the first status `write` gave.
Status WriteWords(HeldWords& held, unsigned threads, const TextWriter& write,
                  std::int64_t& written, std::int64_t& longer, DropLog& log);

}  // namespace lexiform::prepare
