/*
 * Turns the facts and the drop log of one run into text and judges whether the list lost too much;
 * nothing here prints, every result is returned. ReportText builds the whole report line by line,
 * while LossOf picks a verdict that LossText words, so both need the same facts and log. All three
 * take the words kept from KeptFromList and the words lost from the log, which keeps their totals
 * in agreement.
 */
#include "programs/prepare/prepare_report.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "programs/prepare/utf8_display.h"
#include "programs/prepare/word_entry.h"

namespace lexiform::prepare {

namespace {

// How the report names the words of each reason, in the order it shows
// them.
struct ReasonText {
  DropReason Reason;
  const char* Verb;
  const char* One;
  const char* Many;
};

// A reason without a row here gets no count line, and its words show only in a verbose report.
constexpr ReasonText kReasons[] = {
    {DropReason::NotInCodePage, "dropped", "word with a character code page 437 lacks",
     "words with a character code page 437 lacks"},
    {DropReason::TooLong, "dropped", "word of more than 30 bytes", "words of more than 30 bytes"},
    {DropReason::CannotBeStored, "dropped",
     "word with a byte the dictionary cannot store after the word before",
     "words with a byte the dictionary cannot store after the word before"},
    {DropReason::Duplicate, "removed", "duplicate", "duplicates"},
};

// Shares closer to 0 or 100 % than one decimal shows are not shown as
// either.
constexpr double kPercent = 100.0;
constexpr double kSmallestShown = 0.1;

// Only a count of 1 takes the singular: "0 words", "1 word", "1,200 words".
std::string Counted(std::int64_t count, const char* one, const char* many) {
  return Grouped(count) + " " + (count == 1 ? one : many);
}

// 1 of 2,000 is 0.05 % and gives "< 0.1 %"; 1,999 of 2,000 is 99.95 % and gives "> 99.9 %". A true
// 0 or 100 % passes both tests and is printed as such, and a `whole` of 0 gives "0.0 %" without
// dividing.
std::string Percent(std::int64_t part, std::int64_t whole) {
  const double share = whole == 0 ? 0.0 : kPercent * static_cast<double>(part) / static_cast<double>(whole);
  if (part > 0 && share < kSmallestShown) return "< 0.1 %";
  if (part < whole && share > kPercent - kSmallestShown) return "> 99.9 %";
  char text[16];
  std::snprintf(text, sizeof text, "%.1f %%", share);
  return text;
}

// Written counts the added one-letter words too, which the list never held.
std::int64_t KeptFromList(const ReportFacts& facts) {
  return facts.Written - static_cast<std::int64_t>(facts.AddedLetters.size());
}

std::string ByCharacter(const CharacterTally& tally) {
  std::string out;
  for (const CharacterTally::Count& count : tally.Highest(CostliestCharacters)) {
    if (!out.empty()) out += ", ";
    out += ShowCharacterFirst(count.first) + ": " + Counted(count.second, "word", "words");
  }
  // With 7 characters in the tally, five are named and "2 more characters" ends the line; the test
  // also keeps the subtraction from wrapping below zero.
  if (tally.Characters() > CostliestCharacters) {
    const std::int64_t more = static_cast<std::int64_t>(tally.Characters() - CostliestCharacters);
    out += ", " + Counted(more, "more character", "more characters");
  }
  return out;
}

}  // namespace

std::string Grouped(std::int64_t count) {
  std::string digits = std::to_string(count < 0 ? -count : count);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when a multiple of three digits is left: 1234567 gets one with 6
    // left and one with 3 left.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return count < 0 ? "-" + out : out;
}

// The test for longer words comes first, so an empty list, or one left with single letters only,
// never counts as MostWords. Half kept is enough: 5 kept and 5 lost is None, 4 kept and 6 lost is
// MostWords.
Loss LossOf(const ReportFacts& facts, const DropLog& log) {
  if (facts.WrittenLonger == 0) return Loss::OnlyOneLetterWords;
  if (KeptFromList(facts) < log.LostCount()) return Loss::MostWords;
  return Loss::None;
}

std::string LossText(Loss loss, const ReportFacts& facts, const DropLog& log) {
  const std::int64_t kept = KeptFromList(facts);
  const std::int64_t words = kept + log.LostCount();
  const std::string share = Grouped(kept) + " of " + Counted(words, "word", "words") + " kept";
  switch (loss) {
    case Loss::None: return "";
    case Loss::MostWords: return "most of the list is lost: only " + share;
    case Loss::OnlyOneLetterWords:
      // Nothing kept and nothing lost: a share of "0 of 0 words" would tell nothing.
      if (words == 0) return "the list holds no words: the output holds only the one-letter words";
      return "no word of two letters or more is left, only one-letter words (" + share + ")";
  }
  return "";
}

std::string ReportText(std::string_view program, const ReportFacts& facts, const DropLog& log,
                       bool verbose) {
  std::string out;
  auto line = [&](const std::string& text) {
    out.append(program).append(": ").append(facts.Input).append(": ").append(text).append("\n");
  };
  auto wordLine = [&](const DroppedWord& word) {
    out.append(program).append(": ").append(facts.Input);
    // An added word stands on no line of the list, so AddedWordLine is shown as "added" in place
    // of a number.
    if (word.Line == AddedWordLine) {
      out.append(": added");
    } else {
      out.append(":").append(std::to_string(word.Line));
    }
    out.append(": \"").append(word.Shown).append("\": ");
    out.append(word.Detail).append("\n");
  };

  line(Counted(facts.Lines, "line", "lines") + " read, " +
       Counted(facts.Written, "word", "words") + " written to " + facts.Output);
  std::uint32_t emptyLines = facts.EmptyLines;
  if (facts.Stems) {
    std::string stems = "took the stems of a hunspell dictionary: ";
    if (facts.Stems->CountLine) {
      stems += "the word count of line 1 skipped, ";
      // The skipped count line is among the empty lines counted, and has just been told of; one
      // less here keeps it from being reported twice.
      if (emptyLines > 0) --emptyLines;
    }
    line(stems + "the flags of " + Counted(facts.Stems->Flagged, "word", "words") + " left off");
  }
  const std::string& added = facts.AddedLetters;
  if (!added.empty()) {
    std::string letters;
    for (char c : added) letters.append(letters.empty() ? "" : " ").append(1, c);
    line("added " +
         Counted(static_cast<std::int64_t>(added.size()), "one-letter word", "one-letter words") +
         ": " + letters);
  }
  if (emptyLines > 0) line("skipped " + Counted(emptyLines, "empty line", "empty lines"));

  const std::int64_t kept = KeptFromList(facts);
  const std::int64_t lost = log.LostCount();
  // A list without words gets no share line.
  if (kept + lost > 0) {
    std::string share = "words: " + Grouped(kept) + " kept (" + Percent(kept, kept + lost) + "), " +
                        Grouped(lost) + " dropped (" + Percent(lost, kept + lost) + ")";
    // Duplicates stay outside both percentages, which share out only kept and lost words, and so
    // are told apart.
    const std::int64_t duplicates = log.CountOf(DropReason::Duplicate);
    if (duplicates > 0) share += "; " + Counted(duplicates, "duplicate", "duplicates") + " removed";
    line(share);
  }

  const std::vector<DroppedWord> dropped = log.InLineOrder();
  for (const ReasonText& reason : kReasons) {
    const std::int64_t count = log.CountOf(reason.Reason);
    if (count == 0) continue;
    std::string text = std::string(reason.Verb) + " " + Counted(count, reason.One, reason.Many);
    // Verbose gives only the counts here; the words follow at the end, all reasons mixed in line
    // order.
    if (verbose) {
      line(text);
      continue;
    }
    const std::int64_t shown = std::min<std::int64_t>(count, DropLog::FirstFew);
    line(text + (count > shown ? ", the first " + std::to_string(shown) + ":" : ":"));
    // Prints every logged word of this reason without stopping at `shown`, so the heading holds
    // only while a log for a brief report keeps no more than FirstFew of each reason.
    for (const DroppedWord& word : dropped) {
      if (word.Reason == reason.Reason) wordLine(word);
    }
  }
  if (log.Lacking().Total() > 0) {
    line("characters code page 437 lacks, by the words dropped for them: " +
         ByCharacter(log.Lacking()));
  }
  if (log.Lowered().Total() > 0) {
    line("capitals code page 437 lacks, lowered to their small letters: " +
         ByCharacter(log.Lowered()));
  }
  if (verbose) {
    for (const DroppedWord& word : dropped) wordLine(word);
  }
  return out;
}

}  // namespace lexiform::prepare
