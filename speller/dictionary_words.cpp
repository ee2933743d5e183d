#include "speller/dictionary_words.h"

#include "dictionary/dictionary_format.h"
#include "dictionary/reader/canonical_word_inline.h"
#include "dictionary/reader/dictionary_file.h"
#include "dictionary/reader/index_check.h"

namespace lexiform {

namespace {

// Room asked for before the first word, enough for the largest word lists
// without a copy: memory that is never written costs nothing.
constexpr std::size_t kFirstReserve = 1 << 20;
// A length byte and about ten bytes of text per word.
constexpr std::size_t kTextPerWord = 11;

}  // namespace

ReadOutcome LoadDictionaryWords(const std::uint8_t* name, WordSet& words) {
  words = WordSet();
  DictionaryFile file;
  ReadOutcome opened = file.Open(name);
  if (!opened.Ok()) return opened;
  words.Reserve(kFirstReserve, kFirstReserve * kTextPerWord);
  RecordStream stream(file.Block());
  if (Status status = stream.Start(FirstRecordOffset, true)) return ReadOutcome::Failed(status);
  IndexCheck check(file.Index());
  std::uint8_t canonical[WordStringCapacity];
  RecordStream::Step step;
  while ((step = stream.Next()) == RecordStream::Step::Record) {
    const DictionaryRecord& record = stream.Record();
    check.Note(record);
    const int length = CanonicalOfReadBytes(record.Word.Text(), record.Word.Length(), canonical);
    words.Append({reinterpret_cast<const char*>(canonical), static_cast<std::size_t>(length)});
  }
  words.Seal();
  ReadOutcome outcome;
  if (step == RecordStream::Step::Failed) {
    outcome = stream.Outcome();
  } else if (auto problem = check.Finish()) {
    outcome = ReadOutcome::Damage(problem->Offset, problem->What);
  }
  if (!outcome.Ok()) words = WordSet();
  return outcome;
}

}  // namespace lexiform
