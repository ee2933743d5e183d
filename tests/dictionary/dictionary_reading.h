// Test helper: dictionary bytes read back through the streaming reader over
// the in-memory operating system, as the programs read files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dictionary/reader/dictionary_file.h"
#include "dictionary/reader/index_check.h"
#include "dictionary/reader/word_lookup.h"
#include "tests/support/fake_os.h"
#include "tests/support/test_block.h"

namespace lexiform::testing {

// Records holds what was read before any damage, so it can be partly filled while Outcome reports
// a failure.
struct ReadBack {
  std::vector<DictionaryRecord> Records;
  ReadOutcome Outcome;  // the damage, including entries that are no record's start
};

// Every record of `file`, as lexiform-dump walks them.
inline ReadBack ReadAll(const Bytes& file) {
  // Declared before the dictionary so that it is destroyed after it; the dictionary reads through
  // this fake.
  FakeOs os;
  os.SetFile("dict", file);
  ReadBack out;
  DictionaryFile dictionary;
  out.Outcome = dictionary.Open(NameString("dict").data());
  if (!out.Outcome.Ok()) return out;
  RecordStream stream(dictionary.Block());
  stream.Start(FirstRecordOffset, true);
  // Notes the offset of every record walked, so that Finish can name an index entry that points at
  // none of them.
  EntryStartCheck starts(dictionary.Index());
  RecordStream::Step step;
  while ((step = stream.Next()) == RecordStream::Step::Record) {
    const DictionaryRecord& record = stream.Record();
    starts.Note(record.Offset);
    out.Records.push_back(record);
  }
  // The index entries are judged only after a walk that reached the end. After a failed one, an
  // entry could point at a record not yet walked, so the stream's own damage is reported instead.
  if (step == RecordStream::Step::Failed) {
    out.Outcome = stream.Outcome();
  } else if (auto problem = starts.Finish()) {
    out.Outcome = ReadOutcome::Damage(problem->Offset, problem->What);
  }
  return out;
}

inline std::vector<std::string> WordsOf(const ReadBack& read) {
  std::vector<std::string> out;
  for (const DictionaryRecord& r : read.Records) out.emplace_back(r.Word.View());
  return out;
}

// lexiform-dump --check.
inline ReadOutcome CheckAll(const Bytes& file) {
  FakeOs os;
  os.SetFile("dict", file);
  DictionaryFile dictionary;
  ReadOutcome opened = dictionary.Open(NameString("dict").data());
  if (!opened.Ok()) return opened;
  return CheckDictionary(dictionary);
}

// Selects the way LookUpAll searches, so that one list of words can be put to both and the answers
// compared.
enum class Search { Index, Scan };

// Looks up `words` (lower-cased) together, as a batch of lexiform-lookup.
inline std::vector<bool> LookUpAll(const Bytes& file, const std::vector<std::string>& words,
                                   Search search, ReadOutcome* outcome = nullptr) {
  FakeOs os;
  os.SetFile("dict", file);
  DictionaryFile dictionary;
  ReadOutcome result = dictionary.Open(NameString("dict").data());
  std::vector<LookupWord> prepared;
  // Words are prepared even when the open failed, so the result has one answer for each word in
  // either case.
  for (const std::string& w : words) prepared.push_back(PrepareLookup(w));
  if (result.Ok()) {
    result = search == Search::Index ? LookUpThroughIndex(dictionary, prepared)
                                     : LookUpByScan(dictionary, prepared);
  }
  // A false answer alone does not tell an absent word from an unreadable file; a caller that needs
  // the difference passes `outcome`.
  if (outcome != nullptr) *outcome = result;
  std::vector<bool> found;
  for (const LookupWord& w : prepared) found.push_back(w.Found);
  return found;
}

// One word in gives one answer out, so front() is always there. The outcome is dropped, and damage
// may look like a missing word.
inline bool FindThroughIndex(const Bytes& file, std::string_view word) {
  return LookUpAll(file, {std::string(word)}, Search::Index).front();
}
inline bool FindByScan(const Bytes& file, std::string_view word) {
  return LookUpAll(file, {std::string(word)}, Search::Scan).front();
}

}  // namespace lexiform::testing
