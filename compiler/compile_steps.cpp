/*
 * Writes the dictionary from front to back and then returns to its start: zeros hold the index's
 * place, the seed record and the list's records follow, and the completed index goes over the
 * zeros. The steps share one DriverState and one IndexBuilder, through which the previous word,
 * the last record's size and the index entries pass from each to the next, so their order is
 * fixed.
 */
#include "compiler/compile_steps.h"

#include <utility>

#include "dictionary/dictionary_format.h"

namespace lexiform {

Status WriteHeaderAndSeed(DriverState& State, IndexBuilder& Builder) {
  State.Status = BufWrite(State.OutputFile, Builder.Index.Bytes.data(), PairIndexSize, 0);
  if (State.Status != 0) return State.Status;
  State.PrevWord.Assign(&SeedWordLetter, 1);
  // The seed is one letter: IndexWord refuses only words of more than 30.
  IndexWord(Builder, State.PrevWord, State.OutputFile);
  if (Builder.LastTellStatus != 0) return Builder.LastTellStatus;
  std::uint8_t seed = SeedRecord;
  State.Status = BufWrite(State.OutputFile, &seed, 1, 0);
  // For a list without words, FinishDictionary hands this 1 to IndexLastRecord.
  State.LastRecordSize = sizeof seed;
  return State.Status;
}

LoopStop CompileListWords(DriverState& State, IndexBuilder& Builder, WordProgress& Progress,
                          WordLoop& Loop) {
  Loop.Input = State.InputFile;
  Loop.Output = State.OutputFile;
  Loop.Line = &State.CurWord;
  Loop.Previous = &State.PrevWord;
  Loop.Count = State.WordCount;
  Loop.Tick = State.ProgressTick;
  Loop.RecordSize = State.LastRecordSize;
  const LoopStop stop = CompileWords(Loop, Builder, Progress);
  State.Status = Loop.Status;
  State.WordCount = Loop.Count;
  State.ProgressTick = Loop.Tick;
  State.LastRecordSize = Loop.RecordSize;
  // The loop swaps pointers, not words: after an odd number of compiled words, say 3, Previous
  // points to CurWord. The contents then change places, so that PrevWord holds the last word
  // compiled.
  if (Loop.Previous != &State.PrevWord) std::swap(State.CurWord, State.PrevWord);
  return stop;
}

Status FinishDictionary(DriverState& State, IndexBuilder& Builder) {
  // Everything of the list has been read; its close cannot lose anything.
  BufClose(State.InputFile);
  // The last row's remaining columns take the last record's offset.
  State.Status = IndexLastRecord(Builder, State.OutputFile, State.LastRecordSize);
  if (State.Status != 0) return State.Status;
  IndexFinish(Builder);
  State.Status = BufSeek(State.OutputFile, SeekFromStart, 0, 0);
  if (State.Status != 0) return State.Status;
  State.Status = BufWrite(State.OutputFile, Builder.Index.Bytes.data(), PairIndexSize, 0);
  if (State.Status != 0) return State.Status;
  State.Status = BufFlush(State.OutputFile);
  return State.Status;
}

}  // namespace lexiform
