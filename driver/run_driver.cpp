#include "driver/run_driver.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lexiform_version.h"

#include "dictionary/writer/pair_index.h"
#include "dictionary/writer/word_record.h"
#include "driver/compile_loop.h"
#include "driver/console.h"
#include "driver/dictionary_target.h"
#include "driver/driver_state.h"
#include "buffile/file_name.h"
#include "wordlist/lowered_line.h"
#include "wordlist/word_acceptance.h"

namespace lexiform {

namespace {

constexpr char kProgramName[] = "lexiform";
constexpr char kHelpOption[] = "--help";
constexpr char kVersionOption[] = "--version";
constexpr char kHelpText[] =
    "Usage: lexiform text_file dictionary_file\n"
    "Compile the word list text_file (one word per line, code page 437, CR LF\n"
    "line ends) into the spelling checker's dictionary dictionary_file.\n"
    "\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "A dictionary that is a regular file is replaced only by a complete one:\n"
    "a failed run leaves it as it was. Exit status: 0 when the dictionary is\n"
    "complete; 1 when a file cannot be opened, read or written, or a word\n"
    "cannot be stored; 255 when interrupted.\n";

// Why a file failed, for standard error.
constexpr char kDictionaryTooLarge[] =
    "the dictionary format cannot hold a file of 4 GiB or more";
constexpr char kListTooLarge[] = "a word list of 4 GiB or more cannot be read";
constexpr char kShortWrite[] = "fewer bytes were written than given (is the disk full?)";

std::string ReasonText(Status status, const char* tooLarge) {
  if (status == EOVERFLOW) return tooLarge;
  if (status == BufStatusShortWrite) return kShortWrite;
  return std::strerror(status);
}

// Only the steps a run goes through; the driver's data lives in DriverState.
class Run {
 public:
  Run(int argc, const char* const* argv, DriverIo& io)
      : io_(io),
        console_(io),
        listName_(argc > 1 ? argv[1] : ""),
        dictionaryName_(argc > 2 ? argv[2] : ""),
        enoughArguments_(argc > 2),
        target_(dictionaryName_, io) {}

  int Execute();

 private:
  // Each ends the run with exit status 1 after its one line (or with the
  // console's status when even that line cannot be written).
  int Fatal(std::string_view message, std::string_view what) {
    console_.Line(message, what);
    return console_.ExitStatus() != 0 ? console_.ExitStatus() : ExitFatal;
  }
  // The same for a file, with the reason on standard error.
  int FileFailed(std::string_view message, const std::string& name,
                 const std::string& reason) {
    int exit = Fatal(message, name);
    std::string line = std::string(kProgramName) + ": " + name + ": " + reason + "\n";
    io_.WriteErr(line.data(), line.size());
    return exit;
  }
  int CouldNotWrite(Status status) {
    return FileFailed(CouldNotWriteMessage, dictionaryName_,
                      ReasonText(status, kDictionaryTooLarge));
  }
  // A failed tell leaves its status with the index builder, a failed
  // write in Status.
  int CouldNotWrite() {
    return CouldNotWrite(builder_.LastTellStatus != 0 ? builder_.LastTellStatus
                                                      : state_.Status);
  }
  int CouldNotRead() {
    return FileFailed(CouldNotReadMessage, listName_,
                      ReasonText(state_.Status, kListTooLarge));
  }
  int TargetFailed(std::string_view message) {
    return FileFailed(message, dictionaryName_,
                      target_.FailureText() != nullptr
                          ? std::string(target_.FailureText())
                          : ReasonText(target_.FailureCode(), kDictionaryTooLarge));
  }
  int ConsoleFailed() const { return console_.ExitStatus(); }

  int Steps();
  int Open();
  int Compile();
  int Complete();
  // After a failure: the dictionary's new file closed and removed.
  void Abandon();

  DriverIo& io_;
  Console console_;
  std::string listName_;
  std::string dictionaryName_;
  bool enoughArguments_;
  DriverState state_;
  IndexBuilder builder_;
  DictionaryTarget target_;
  bool outputOpen_ = false;
};

int Run::Execute() {
  int exit = ExitNoMemory;
  bool noMemory = false;
  try {
    exit = Steps();
  } catch (const std::bad_alloc&) {
    noMemory = true;
  }
  if (exit != ExitSuccess) Abandon();
  if (noMemory) {
    try {
      exit = console_.NoMemory();
    } catch (const std::bad_alloc&) {
      exit = ExitNoMemory;
    }
  }
  return exit;
}

void Run::Abandon() {
  if (outputOpen_) {
    CurrentOsServices().Close(state_.OutputFile->Handle);
    outputOpen_ = false;
  }
  target_.Discard();
}

int Run::Steps() {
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
  state_.LastRecordSize = sizeof seed;
  if (state_.Status != 0) return CouldNotWrite();

  if (int exit = Compile(); exit != ExitSuccess) return exit;
  return Complete();
}

int Run::Open() {
  std::vector<std::uint8_t> name = FileNameString(listName_);
  state_.Status = BufOpen(name.data(), WordListMode, state_.InputFile, DriverBlockSize);
  if (state_.Status != 0) {
    return FileFailed(CouldNotOpenMessage, listName_, ReasonText(state_.Status, kListTooLarge));
  }
  // The dictionary must not take the place of the list it is made from:
  // the list is known by the file its handle holds, whatever its name.
  FileIdentity list;
  state_.Status = CurrentOsServices().Identify(state_.InputFile->Handle, &list);
  if (state_.Status != 0) {
    return FileFailed(CouldNotOpenMessage, listName_, ReasonText(state_.Status, kListTooLarge));
  }
  if (!target_.Check(list)) return TargetFailed(CouldNotOpenMessage);
  if (!target_.Open(DictionaryMode, state_.OutputFile, DriverBlockSize)) {
    return TargetFailed(CouldNotOpenMessage);
  }
  outputOpen_ = true;
  return ExitSuccess;
}

int Run::Compile() {
  DriverState& s = state_;
  WordLoop loop;
  loop.Input = s.InputFile;
  loop.Output = s.OutputFile;
  loop.Line = &s.CurWord;
  loop.Previous = &s.PrevWord;
  loop.Count = s.WordCount;
  loop.Tick = s.ProgressTick;
  loop.RecordSize = s.LastRecordSize;
  const LoopStop stop = CompileWords(loop, builder_, console_);
  s.Status = loop.Status;
  s.WordCount = loop.Count;
  s.ProgressTick = loop.Tick;
  s.LastRecordSize = loop.RecordSize;
  if (loop.Previous != &s.PrevWord) std::swap(s.CurWord, s.PrevWord);
  switch (stop) {
    case LoopStop::EndOfList:
      return ExitSuccess;
    case LoopStop::ReadFailed:
      return CouldNotRead();
    case LoopStop::TellFailed:
    case LoopStop::WriteFailed:
      return CouldNotWrite(s.Status);
    case LoopStop::InvalidCharacter:
      return Fatal(InvalidCharacterMessage, std::to_string(s.WordCount + 1));
    case LoopStop::ConsoleFailed:
      return ConsoleFailed();
  }
  return ExitFatal;
}

int Run::Complete() {
  DriverState& s = state_;
  if (!console_.Closing(s.WordCount)) return ConsoleFailed();
  // Everything of the list has been read; its close cannot lose anything.
  BufClose(s.InputFile);
  // The last row's remaining columns take the last record's offset.
  s.Status = IndexLastRecord(builder_, s.OutputFile, s.LastRecordSize);
  if (s.Status != 0) return CouldNotWrite(s.Status);
  IndexFinish(builder_);
  s.Status = BufSeek(s.OutputFile, SeekFromStart, 0, 0);
  if (s.Status != 0) return CouldNotWrite(s.Status);
  s.Status = BufWrite(s.OutputFile, builder_.Index.Bytes.data(), PairIndexSize, 0);
  if (s.Status != 0) return CouldNotWrite(s.Status);
  // A failed close has still released the handle.
  outputOpen_ = false;
  s.Status = BufClose(s.OutputFile);
  if (s.Status != 0) return CouldNotWrite(s.Status);
  if (!target_.Commit()) return TargetFailed(CouldNotWriteMessage);
  return ExitSuccess;
}

// `--help` or `--version` as the only argument: the text on standard
// output, and no file touched.
int Informational(std::string_view text, DriverIo& io) {
  Status status = io.WriteOut(text.data(), text.size());
  if (status == 0) return ExitSuccess;
  std::string line = std::string(kProgramName) + ": write error: " + std::strerror(status) + "\n";
  io.WriteErr(line.data(), line.size());
  return ExitFatal;
}

}  // namespace

int RunDriver(int argc, const char* const* argv, DriverIo& io) {
  if (argc == 2 && std::string_view(argv[1]) == kHelpOption) {
    return Informational(kHelpText, io);
  }
  if (argc == 2 && std::string_view(argv[1]) == kVersionOption) {
    return Informational(std::string(kProgramName) + " (LEXIFORM) " + LexiformVersion + "\n", io);
  }
  Run run(argc, argv, io);
  return run.Execute();
}

}  // namespace lexiform
