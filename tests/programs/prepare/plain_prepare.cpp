/*
 * Prepares a word list in two independent ways and puts each result into a Prepared made of plain
 * strings, so that the two can be compared field by field. PreparePlainly splits, judges, sorts
 * and checks the list in simple steps, while PrepareInBlocks passes it through TakeList and then
 * WriteWords. In both, one DropLog goes through the intake and the final check and is turned into
 * text by Dropped only after them. An intake failure returns early with only Failure set.
 */
#include "tests/programs/prepare/plain_prepare.h"

#include <algorithm>
#include <map>
#include <vector>

#include "dictionary/dictionary_format.h"
#include "dictionary/storable_word.h"
#include "programs/prepare/line_judge.h"
#include "programs/prepare/list_source.h"
#include "programs/prepare/utf8_display.h"
#include "programs/prepare/word_intake.h"
#include "programs/prepare/word_run.h"

namespace lexiform::prepare::testing {

WordBytes BytesOf(const std::string& word) {
  return {reinterpret_cast<const std::uint8_t*>(word.data()), word.size()};
}

// Reasons are written as their enum numbers. After the dropped words comes one count for each
// reason, zeros included, so the position of a count tells its reason.
std::string Dropped(const DropLog& log) {
  std::string out;
  for (const DroppedWord& word : log.InLineOrder()) {
    out += std::to_string(word.Line) + " " + std::to_string(static_cast<int>(word.Reason)) + " " +
           word.Shown + " " + word.Detail + "\n";
  }
  for (int r = 0; r < DropReasonCount; ++r) {
    out += std::to_string(log.CountOf(static_cast<DropReason>(r))) + " ";
  }
  return out;
}

Prepared PreparePlainly(std::string list, TextForm form, bool keepAll) {
  Prepared out;
  DropLog log(keepAll);
  // Only one 0x1A, and only as the very last byte, is removed. It goes before the split, or it
  // would become a line of its own after the last line ending.
  if (!list.empty() && list.back() == '\x1A') list.pop_back();
  std::size_t at = 0;
  if (form == TextForm::Utf8 && list.rfind("\xEF\xBB\xBF", 0) == 0) at = 3;
  std::vector<std::string> lines;
  while (at < list.size()) {
    // find_first_of gives npos when the last line has no ending; min turns that into the end of
    // the list.
    const std::size_t end = std::min(list.find_first_of("\r\n", at), list.size());
    lines.push_back(list.substr(at, end - at));
    // CR LF is one ending, a lone CR or LF is one too. "a\r\n\nb" gives "a", "" and "b": the first
    // ending moves on by 2, the second by 1. An ending at the very end adds no empty line.
    at = end + ((end < list.size() && list[end] == '\r' && end + 1 < list.size() && list[end + 1] == '\n') ? 2 : 1);
  }
  PieceWords counts;
  std::map<std::string, std::uint32_t> seen;
  std::vector<std::pair<std::string, std::uint32_t>> kept;
  std::uint32_t letters = 0;
  LineJudge judge;
  for (std::uint32_t line = 1; line <= lines.size(); ++line) {
    const std::string& text = lines[line - 1];
    judge.Start(form);
    judge.Take(BytesOf(text).data(), BytesOf(text).data() + text.size(), false);
    const LineVerdict verdict = judge.Verdict();
    if (verdict != LineVerdict::Word) {
      // False means that the whole intake stops at this line, with the reason left in
      // counts.Failure; true means that the line was dealt with and the next one can be read.
      if (!SettleLineNotKept(judge, verdict, line, counts, log)) {
        out.Failure = std::to_string(line) + " " + counts.Failure->Reason;
        return out;
      }
      continue;
    }
    const std::string word = std::string(judge.Word().View());
    const auto [it, inserted] = seen.emplace(word, line);
    if (!inserted) {
      LogDuplicate(BytesOf(word), line, it->second, log);
      continue;
    }
    kept.emplace_back(word, line);
    letters |= LetterBit(BytesOf(word));
  }
  std::string added;
  for (int i = 0; i < IndexLetters; ++i) {
    // Bit i stands for the letter 'a' + i. If only bits 0 and 2 are set, "b" is the first word
    // added, then "d" and onwards. This comes before the sort so that added words fall into their
    // places.
    if ((letters >> i) & 1) continue;
    added += static_cast<char>('a' + i);
    kept.emplace_back(std::string(1, static_cast<char>('a' + i)), AddedWordLine);
  }
  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
    return CompareWords(BytesOf(a.first), BytesOf(b.first)) < 0;
  });
  // The check needs a word before the first one, and "a" serves as that.
  std::string previous = "a";
  for (const auto& [word, line] : kept) {
    const KeptWord check = CheckKeptWord(BytesOf(word).data(), word.size(),
                                         BytesOf(previous).data(), previous.size());
    if (!check.Kept) {
      LogNotKept(BytesOf(word), line, check, BytesOf(previous), log);
      continue;
    }
    // Only a word that passed becomes the previous one, so the word after a rejected one is
    // checked against the last word really written.
    previous = word;
    out.Text += word + "\r\n";
  }
  out.Counts = std::to_string(lines.size()) + " " + std::to_string(counts.EmptyLines) + " " + added;
  // Read only now, since the loop above can still add dropped words to the log.
  out.Log = Dropped(log);
  return out;
}

Prepared PrepareInBlocks(const std::string& list, TextForm form, bool keepAll,
                         const IntakeSettings& settings, std::size_t part) {
  Prepared out;
  DropLog log(keepAll);
  MemoryListSource source(BytesOf(list).data(), list.size(), part);
  HeldWords held;
  if (Status status = TakeList(source, form, settings, held, log)) {
    out.Failure = "read status " + std::to_string(status);
    return out;
  }
  if (held.Failure) {
    out.Failure = std::to_string(held.Failure->Line) + " " + held.Failure->Reason;
    return out;
  }
  std::int64_t written = 0;
  std::int64_t longer = 0;
  if (Status status = WriteWords(held, settings.Threads,
                                 [&out](const std::uint8_t* bytes, std::size_t count) {
                                   out.Text.append(reinterpret_cast<const char*>(bytes), count);
                                   // Status 0 tells WriteWords that the bytes were taken;
                                   // appending to a string has no error status to report.
                                   return Status{0};
                                 },
                                 written, longer, log)) {
    // Unlike an intake failure, this does not return: Counts and Log are still filled in, and Text
    // keeps what was written so far.
    out.Failure = "write status " + std::to_string(status);
  }
  out.Counts = std::to_string(held.Lines) + " " + std::to_string(held.EmptyLines) + " " +
               held.AddedLetters;
  out.Log = Dropped(log);
  return out;
}

std::string SortedLines(const std::string& list) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = list.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(list.substr(at, end + 1 - at));
  }
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& line : lines) out += line;
  // After the loop, at is the start of the text behind the last LF, which is empty if the list
  // ends in LF. "b\nB\na" becomes "B\nb\na": the unended "a" stays last.
  return out + list.substr(at);
}

}  // namespace lexiform::prepare::testing
