// What lexiform-prepare tells about a run on standard error: the lines
// read and words written, the share of the list's words kept and dropped,
// each reason for dropping a word with its count and its first few words,
// the characters code page 437 lacks that cost the most words, the
// capitals lowered; and whether the list lost so much that the run is to
// end with status 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "programs/prepare/drop_log.h"
#include "programs/prepare/hunspell_list.h"

namespace lexiform::prepare {

struct ReportFacts {
  std::string Input;   // the list's name as shown
  std::string Output;  // the prepared list's
  std::uint32_t Lines = 0;
  std::uint32_t EmptyLines = 0;
  std::string AddedLetters;       // the one-letter words added
  std::int64_t Written = 0;       // words written, the added ones among them
  std::int64_t WrittenLonger = 0; // words of more than one byte written
  std::optional<HunspellStems> Stems;
};

// The characters shown by the words they cost.
inline constexpr std::size_t CostliestCharacters = 5;

enum class Loss {
  None,
  MostWords,            // fewer than half of the list's words kept
  OnlyOneLetterWords,   // no word of two bytes or more kept
};

// The list's words are those it holds less the duplicates removed: each
// is kept or dropped.
Loss LossOf(const ReportFacts& facts, const DropLog& log);

// The report, each line "program: input: ...": with `verbose`, every word
// dropped or removed, one a line, in place of the first few of each reason.
std::string ReportText(std::string_view program, const ReportFacts& facts, const DropLog& log,
                       bool verbose);

// What the loss line says after "program: input: ".
std::string LossText(Loss loss, const ReportFacts& facts, const DropLog& log);

// 116117 as "116,117".
std::string Grouped(std::int64_t count);

}  // namespace lexiform::prepare
