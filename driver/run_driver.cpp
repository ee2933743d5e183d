#include "driver/run_driver.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/argument_scan.h"
#include "cli/messages.h"
#include "dictionary/writer/pair_index.h"
#include "dictionary/writer/word_record.h"
#include "compiler/compile_loop.h"
#include "compiler/compile_steps.h"
#include "driver/console.h"
#include "compiler/dictionary_target.h"
#include "compiler/driver_state.h"
#include "buffile/file_name.h"
#include "wordlist/lowered_line.h"
#include "wordlist/word_acceptance.h"

namespace lexiform {

namespace {

constexpr char kProgramName[] = "lexiform";
constexpr char kHelpOption[] = "--help";
constexpr char kVersionOption[] = "--version";
enum OptionId { kHelpId = 1, kVersionId };
constexpr OptionSpec kOptions[] = {HelpOption(kHelpId), VersionOption(kVersionId)};
constexpr HelpPage kHelp = {
    "text_file dictionary_file",
    "Compile the word list text_file (one word per line, code page 437, CR LF\n"
    "line ends) into the spelling checker's dictionary dictionary_file.\n"
    "A list kept in another form (UTF-8, LF line ends, any order) becomes one\n"
    "with lexiform-prepare.\n",
    kOptions,
    "A dictionary that is a regular file is replaced only by a complete one:\n"
    "a failed run leaves it as it was. Exit status: 0 when the dictionary is\n"
    "complete; 1 when a file cannot be opened, read or written, or a word\n"
    "cannot be stored; 203 when there is no memory; the system's error number\n"
    "when standard output cannot be written (101 when the disk is full); 255\n"
    "when interrupted.\n",
};

// Why a file failed, for standard error.
constexpr char kDictionaryTooLarge[] =
    "the dictionary format cannot hold a file of 4 GiB or more";
constexpr char kListTooLarge[] = "a word list of 4 GiB or more cannot be read";
constexpr char kShortWrite[] = "fewer bytes were written than given (is the disk full?)";
constexpr char kExtraArgument[] =
    "extra argument ignored (the word list and the dictionary are the first two)";
constexpr char kLineFeedHint[] =
    "lines end in LF alone, which ends no line for the compiler (CR LF or CR does); "
    "lexiform-prepare turns such a list into one it takes";
constexpr char kNulHint[] =
    "the list holds NUL bytes (is it a dictionary?); a word list is text, one word a "
    "line, such as lexiform-prepare makes";

std::string ReasonText(Status status, const char* tooLarge) {
  if (status == EOVERFLOW) return tooLarge;
  if (status == BufStatusShortWrite) return kShortWrite;
  return std::strerror(status);
}

// Only the steps a run goes through; the driver's data lives in DriverState.
class Run {
 public:
  Run(int argc, const char* const* argv, ProcessIo& io)
      : io_(io),
        console_(io),
        listName_(argc > 1 ? argv[1] : ""),
        dictionaryName_(argc > 2 ? argv[2] : ""),
        enoughArguments_(argc > 2),
        target_(dictionaryName_) {
    for (int i = 3; i < argc; ++i) extraArguments_.emplace_back(argv[i]);
  }

  int Execute();

 private:
  // Each ends the run with exit status 1 after its one line (or with the
  // console's status when even that line cannot be written).
  int Fatal(std::string_view message, std::string_view what) {
    console_.Line(message, what);
    return console_.ExitStatus() != 0 ? console_.ExitStatus() : ExitFatal;
  }
  // The same for a file, with the reason on standard error; the empty
  // name of an argument not given is a missing operand there.
  int FileFailed(std::string_view message, const std::string& name,
                 const std::string& reason) {
    int exit = Fatal(message, name);
    ProgramMessages messages(io_, kProgramName);
    if (!enoughArguments_ && name.empty()) {
      messages.MissingOperand();
    } else {
      messages.Error(name, reason);
    }
    return exit;
  }
  int CouldNotWrite(Status status) {
    if (status == BufStatusShortWrite) status = WhyShort();
    return FileFailed(CouldNotWriteMessage, dictionaryName_,
                      ReasonText(status, kDictionaryTooLarge));
  }
  // A write the system took only in part says nothing of why; one more
  // byte written where it stopped meets the reason (a full disk, a
  // file-size limit). The file is given up in any case.
  Status WhyShort() {
    if (!outputOpen_) return BufStatusShortWrite;
    const std::uint8_t probe = 0;
    std::uint16_t put = 0;
    Status status = CurrentOsServices().Write(state_.OutputFile->Handle, &probe, 1, &put);
    return status != 0 ? status : BufStatusShortWrite;
  }
  // Lines that tell the list is not in the compiler's form, on standard
  // error; the console and the exit status stay as they are.
  void HintsOnTheList(const WordLoop& loop) {
    if (loop.SawLineFeed) Note(listName_, kLineFeedHint);
    if (loop.SawNul) Note(listName_, kNulHint);
  }
  void Note(const std::string& name, const char* text) {
    std::string line = std::string(kProgramName) + ": " + name + ": " + text + "\n";
    io_.WriteErr(line.data(), line.size());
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

  ProcessIo& io_;
  Console console_;
  std::string listName_;
  std::string dictionaryName_;
  bool enoughArguments_;
  std::vector<std::string> extraArguments_;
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
  // The target closes the file it opened.
  outputOpen_ = false;
  target_.Discard();
}

int Run::Steps() {
  for (const std::string& extra : extraArguments_) Note(extra, kExtraArgument);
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

  if (Status status = WriteHeaderAndSeed(state_, builder_)) return CouldNotWrite(status);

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
  const LoopStop stop = CompileListWords(s, builder_, console_, loop);
  HintsOnTheList(loop);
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
  if (FinishDictionary(s, builder_) != 0) return CouldNotWrite(s.Status);
  outputOpen_ = false;
  if (!target_.Commit()) return TargetFailed(CouldNotWriteMessage);
  return ExitSuccess;
}

}  // namespace

int RunDriver(int argc, const char* const* argv, ProcessIo& io) {
  // `--help` or `--version` as the only argument: the text on standard
  // output, and no file touched. A failed write is a failed run.
  if (argc == 2 && (std::string_view(argv[1]) == kHelpOption ||
                    std::string_view(argv[1]) == kVersionOption)) {
    ProgramMessages messages(io, kProgramName);
    int exit = std::string_view(argv[1]) == kHelpOption ? messages.Help(kHelp)
                                                        : messages.Version();
    return exit == ExitTrouble ? ExitFatal : exit;
  }
  Run run(argc, argv, io);
  return run.Execute();
}

}  // namespace lexiform
