#include "driver/run_driver.h"

#include <string>
#include <vector>

#include "dictionary/writer/pair_index.h"
#include "dictionary/writer/word_record.h"
#include "driver/console.h"
#include "driver/driver_state.h"
#include "wordlist/file_name.h"
#include "wordlist/lowered_line.h"
#include "wordlist/word_acceptance.h"

namespace lexiform {

namespace {

// Only the steps a run goes through; the driver's data lives in DriverState.
class Run {
 public:
  Run(int argc, const char* const* argv, DriverIo& io)
      : io_(io),
        console_(io),
        listName_(argc > 1 ? argv[1] : ""),
        dictionaryName_(argc > 2 ? argv[2] : ""),
        enoughArguments_(argc > 2) {}

  int Execute();

 private:
  // Each ends the run with exit status 1 after its one line (or with the
  // console's status when even that line cannot be written).
  int Fatal(std::string_view message, std::string_view what) {
    console_.Line(message, what);
    return console_.ExitStatus() != 0 ? console_.ExitStatus() : ExitFatal;
  }
  int CouldNotWrite() { return Fatal(CouldNotWriteMessage, dictionaryName_); }
  int ConsoleFailed() const { return console_.ExitStatus(); }

  int Open();
  int Compile();
  int Complete();

  DriverIo& io_;
  Console console_;
  std::string listName_;
  std::string dictionaryName_;
  bool enoughArguments_;
  DriverState state_;
  IndexBuilder builder_;
};

int Run::Execute() {
  IndexInit(builder_);
  if (!console_.Line(BannerText)) return ConsoleFailed();
  if (!enoughArguments_ && !console_.Line(UsageText)) return ConsoleFailed();

  state_.WordCount = 0;
  state_.ProgressTick = 0;
  state_.InputFile = static_cast<FileBlock*>(io_.AllocateBlock(DriverBlockSize));
  state_.OutputFile = state_.InputFile == nullptr
                          ? nullptr
                          : static_cast<FileBlock*>(io_.AllocateBlock(DriverBlockSize));
  if (state_.OutputFile == nullptr) return console_.NoMemory();

  if (int exit = Open(); exit != ExitSuccess) return exit;

  // The zero header, then the seed record of "a".
  state_.Status =
      BufWrite(state_.OutputFile, builder_.Index.Bytes.data(), PairIndexSize, 0);
  if (state_.Status != 0) return CouldNotWrite();
  state_.PrevWord.Assign(&SeedWordLetter, 1);
  if (!IndexWord(builder_, state_.PrevWord, state_.OutputFile)) return ExitFatal;
  if (builder_.LastTellStatus != 0) return CouldNotWrite();
  std::uint8_t seed = SeedRecord;
  state_.Status = BufWrite(state_.OutputFile, &seed, 1, 0);
  if (state_.Status != 0) return CouldNotWrite();

  if (int exit = Compile(); exit != ExitSuccess) return exit;
  return Complete();
}

int Run::Open() {
  std::vector<std::uint8_t> name = FileNameString(listName_);
  state_.Status = BufOpen(name.data(), WordListMode, state_.InputFile, DriverBlockSize);
  if (state_.Status != 0) return Fatal(CouldNotOpenMessage, listName_);
  // Creating the dictionary truncates it: if it is the word list itself,
  // the list would be gone before it was read.
  if (io_.SameFile(listName_, dictionaryName_)) {
    return Fatal(CouldNotOpenMessage, dictionaryName_);
  }
  name = FileNameString(dictionaryName_);
  state_.Status =
      BufOpen(name.data(), DictionaryMode, state_.OutputFile, DriverBlockSize);
  if (state_.Status != 0) return Fatal(CouldNotOpenMessage, dictionaryName_);
  return ExitSuccess;
}

int Run::Compile() {
  DriverState& s = state_;
  // The per-word values are kept in locals while the loop runs, so that
  // they need not be loaded again after every byte stored through a
  // pointer (which may alias them); they go back into the state whenever
  // the loop is left, before anything else reads them.
  FileBlock* const input = s.InputFile;
  FileBlock* const output = s.OutputFile;
  Status status = s.Status;
  std::int32_t count = s.WordCount;
  std::uint8_t tick = s.ProgressTick;
  std::uint8_t curLength = s.CurLength;
  std::uint8_t prevLength = s.PrevLength;
  auto leave = [&](int exit) {
    s.Status = status;
    s.WordCount = count;
    s.ProgressTick = tick;
    s.CurLength = curLength;
    s.PrevLength = prevLength;
    return exit;
  };
  for (;;) {
    status = ReadLoweredLine(input, s.CurWord);
    curLength = s.CurWord.Length();
    prevLength = s.PrevWord.Length();
    if (status == BufStatusEof) return leave(ExitSuccess);
    // A read error is not the end of the list: what was compiled so far
    // would pass for the whole dictionary.
    if (status != 0) return leave(Fatal(CouldNotReadMessage, listName_));

    if (JudgeLine(s.CurWord, s.PrevWord) != LineFate::Word) continue;

    if (!IndexWord(builder_, s.CurWord, output)) {
      return leave(Fatal(WordTooLongMessage, s.CurWord.View()));
    }
    // Without the record's offset its index entries would be wrong.
    if (builder_.LastTellStatus != 0) return leave(CouldNotWrite());
    RecordResult result =
        EncodeWordRecord(s.CurWord, curLength, s.PrevWord, prevLength, output, status);
    if (result == RecordResult::InvalidCharacter) {
      return leave(Fatal(InvalidCharacterMessage, std::to_string(count + 1)));
    }
    if (status != 0) return leave(CouldNotWrite());
    if (result == RecordResult::Counted) {
      ++count;
      if (++tick >= ProgressEvery) {
        tick = 0;
        if (!console_.Progress(count)) return leave(ConsoleFailed());
      }
    }
  }
}

int Run::Complete() {
  DriverState& s = state_;
  if (!console_.Closing(s.WordCount)) return ConsoleFailed();
  // Everything of the list has been read; its close cannot lose anything.
  s.Status = BufClose(s.InputFile);
  IndexFinish(builder_);
  s.Status = BufSeek(s.OutputFile, SeekFromStart, 0, 0);
  if (s.Status != 0) return CouldNotWrite();
  s.Status = BufWrite(s.OutputFile, builder_.Index.Bytes.data(), PairIndexSize, 0);
  if (s.Status != 0) return CouldNotWrite();
  s.Status = BufClose(s.OutputFile);
  if (s.Status != 0) return CouldNotWrite();
  return ExitSuccess;
}

}  // namespace

int RunDriver(int argc, const char* const* argv, DriverIo& io) {
  Run run(argc, argv, io);
  return run.Execute();
}

}  // namespace lexiform
