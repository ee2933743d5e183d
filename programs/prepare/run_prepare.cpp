/*
 * Carries one run of the program from its command line to its exit status. RunPrepare hands the
 * arguments to Parse, which either fills Arguments or settles the exit status itself; Prepare then
 * does the work. It opens the list, begins the output through ListSink, judges the list by its
 * first block, and lets TakeList fill a HeldWords that WriteWords sends on to the sink. The order
 * matters: the output is begun before the list is read, so that a refusal comes early, and
 * committed after the last word is written. The DropLog and ReportFacts gathered on the way decide
 * the report, the loss message and the exit status.
 */
#include "programs/prepare/run_prepare.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/dictionary_format.h"
#include "programs/prepare/drop_log.h"
#include "programs/prepare/hunspell_list.h"
#include "programs/prepare/list_source.h"
#include "programs/prepare/output_file.h"
#include "programs/prepare/prepare_report.h"
#include "programs/prepare/prepared_words.h"
#include "programs/prepare/utf8_display.h"
#include "programs/prepare/word_intake.h"
#include "programs/prepare/work_threads.h"
#include "cli/argument_scan.h"
#include "cli/messages.h"
#include "cli/user_text.h"
#include "wordlist/code_page.h"
#include "wordlist/source_text.h"

namespace lexiform::prepare {

namespace {

constexpr char kProgram[] = "lexiform-prepare";
// The hints begin with a semicolon because EncodingHint's text is joined to the end of the
// failure's reason.
constexpr char kBinaryHint[] =
    "; the list holds NUL bytes, which no text does: is it a dictionary? (lexiform-dump gives "
    "a dictionary's words back)";
constexpr char kUnknownEncodingHint[] =
    "; give --from=latin1, --from=cp1252 or --from=cp437 for a list in one of those";
// An array and not a pointer, so that sizeof counts its characters: 5 with the closing NUL, hence
// the "- 1" where HunspellHint cuts the suffix off.
constexpr char kDictionarySuffix[] = ".dic";
constexpr char kAffixSuffix[] = ".aff";
constexpr char kListTooLarge[] = "a word list of 4 GiB or more cannot be read";
// More threads than this are no use: the writing of the list waits.
constexpr unsigned kMostThreads = 256;
// The list's first bytes, read ahead to tell a hunspell dictionary, or
// UTF-8 given as code page 437: one block of the intake.
constexpr std::size_t kStartBytes = IntakeSettings{}.BlockBytes;

// Quiet leaves out the report alone: errors, the warning about UTF-8 and the loss message still
// come. Verbose is passed to both the DropLog and ReportText.
enum class Verbosity { Quiet, Normal, Verbose };

// The defaults hold for options not given. Once Parse has returned it, Files has exactly two
// names, INPUT and then OUTPUT, which Prepare indexes without a check.
struct Arguments {
  TextForm Form = TextForm::Utf8;
  bool HunspellStems = false;
  bool Strict = false;
  bool Force = false;
  unsigned Threads = 0;  // 0: one for each CPU
  Verbosity Level = Verbosity::Normal;
  std::vector<std::string> Files;
};

// These tie a row of kOptions to its case in Parse's switch: a new option needs an enumerator, a
// row and a case.
enum OptionId {
  kFrom,
  kHunspellStems,
  kStrict,
  kThreads,
  kQuiet,
  kVerbose,
  kForce,
  kHelpOption,
  kVersion
};
constexpr OptionSpec kOptions[] = {
    {"from", 0, "CODE",
     "INPUT is in CODE: utf-8 (the default; a byte-order mark is skipped), cp437, "
     "latin1 (ISO-8859-1) or cp1252 (Windows code page 1252)", kFrom},
    {"hunspell-stems", 0, nullptr,
     "INPUT is a hunspell dictionary (.dic): take its words without their flags, "
     "and without the forms they make", kHunspellStems},
    {"strict", 0, nullptr, "exit with status 1 when a word was dropped", kStrict},
    {"threads", 0, "N",
     "run on N threads, 1 to 256 (default: one for each CPU the process may run on)",
     kThreads},
    {"quiet", 'q', nullptr, "report nothing but errors and warnings", kQuiet},
    {"verbose", 'v', nullptr, "list every word dropped or removed, with its line", kVerbose},
    {"force", 'f', nullptr, "replace OUTPUT even when it is not a prepared list", kForce},
    HelpOption(kHelpOption),
    VersionOption(kVersion),
};
// The letters outside ASCII are written as their UTF-8 bytes. A \x escape takes in every hex digit
// after it, so the character that follows one must not be a digit or a letter from A to F.
constexpr HelpPage kHelp = {
    "[OPTION]... INPUT OUTPUT",
    "Turn the word list INPUT into the list the lexiform compiler needs and write\n"
    "it to OUTPUT: code page 437, CR LF line ends, one word per line, A to Z\n"
    "lowered, each word once, in the order the dictionary's index needs, with the\n"
    "one-letter words a to z. Words that cannot be kept are dropped and reported.\n"
    "With - for INPUT or OUTPUT, read standard input or write standard output.\n",
    kOptions,
    "Lines may end in LF, CR LF or CR. A capital code page 437 lacks is lowered\n"
    "where it has the small letter (\xC3\x80 to \xC3\xA0). A word is dropped when it holds\n"
    "a character code page 437 lacks, has more than 30 bytes, or holds a byte that\n"
    "its record cannot store after the word before it (such as \xC3\x9F past the letters\n"
    "it shares), or would be read back as another word (a control character, or a\n"
    "sign such as + or &, which a dictionary reads back as letters). OUTPUT is\n"
    "replaced only when the whole list is written; it may not be INPUT, and an\n"
    "existing OUTPUT must be a prepared list (or --force is given).\n"
    "\n"
    "Exit status: 0 written; 1 written, but fewer than half of the words were kept\n"
    "or none but one-letter words, or a word was dropped and --strict was given;\n"
    "2 bad arguments, INPUT unreadable, not valid in its encoding or a hunspell\n"
    "dictionary, OUTPUT unwritable.\n",
};

// nullopt after a usage error or --help/--version, with `exit` set.
std::optional<Arguments> Parse(int argc, const char* const* argv, ProgramMessages& messages,
                               int& exit) {
  // Arguments are handled in the order given, and the first error, --help or --version ends the
  // scan: what stands after it is not looked at.
  Arguments args;
  ArgumentScanner scanner(argc, argv, kOptions);
  for (ScannedArgument arg = scanner.Next(); arg.What != ScannedArgument::Kind::End;
       arg = scanner.Next()) {
    if (arg.What == ScannedArgument::Kind::Error) {
      exit = messages.UsageError(arg.Problem);
      return std::nullopt;
    }
    // Operands may stand among the options; they are counted after the loop, so that --help works
    // without them.
    if (arg.What == ScannedArgument::Kind::Operand) {
      args.Files.emplace_back(arg.Value);
      continue;
    }
    switch (arg.Id) {
      case kHelpOption: exit = messages.Help(kHelp); return std::nullopt;
      case kVersion: exit = messages.Version(); return std::nullopt;
      case kHunspellStems: args.HunspellStems = true; break;
      case kStrict: args.Strict = true; break;
      case kThreads: {
        const std::string_view text = arg.Value;
        unsigned count = 0;
        // The whole text must be the number. "8x" stops before the end, "" and "-1" give an error,
        // and so does a number too large for unsigned. 0 is refused as well, since Threads uses it
        // for "one for each CPU".
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        if (error != std::errc() || end != text.data() + text.size() || count == 0 ||
            count > kMostThreads) {
          exit = messages.UsageError("invalid argument '" + std::string(text) +
                                     "' for '--threads' (1 to " + std::to_string(kMostThreads) + ")");
          return std::nullopt;
        }
        args.Threads = count;
        break;
      }
      case kForce: args.Force = true; break;
      // Quiet and verbose share one field, so the later one wins: "--quiet --verbose" runs
      // verbose.
      case kQuiet: args.Level = Verbosity::Quiet; break;
      case kVerbose: args.Level = Verbosity::Verbose; break;
      case kFrom: {
        // An unknown name gives nullopt and ends the run as a usage error, before a file has been
        // opened.
        std::optional<SourceText> from = SourceTextNamed(arg.Value);
        if (!from) {
          exit = messages.UsageError("invalid argument '" + std::string(arg.Value) +
                                     "' for '--from' (utf-8, cp437, latin1 or cp1252)");
          return std::nullopt;
        }
        args.Form = *from;
        break;
      }
    }
  }
  // With three or more operands the message names the third, the first one too many.
  if (args.Files.size() != 2) {
    exit = args.Files.size() < 2 ? messages.MissingOperand() : messages.ExtraOperand(args.Files[2]);
    return std::nullopt;
  }
  return args;
}

// The name for messages alone: opening the files and testing for a standard stream go by the
// operand as it was given.
std::string Shown(const std::string& name, const char* standard) {
  return name == StandardStreamOperand ? std::string(standard) : name;
}

// Where the prepared list goes: a file, replaced at the end, or standard
// output.
class ListSink {
 public:
  // Keeps a reference to `io`, which must outlive the sink.
  ListSink(ProcessIo& io, std::string name) : io_(io), name_(std::move(name)) {}

  // False when OUTPUT is refused or cannot be written; Reason() tells why.
  bool Begin(const FileIdentity& input, bool force) {
    // For the standard stream operand the test ends here: file_ is never begun, and neither
    // `input` nor `force` is looked at.
    return name_ == StandardStreamOperand || file_.Begin(name_, input, force);
  }
  Status Write(const std::uint8_t* bytes, std::size_t count) {
    return ToStdout() ? io_.WriteOut(bytes, count) : file_.Write(bytes, count);
  }
  // Standard output has nothing to commit, as its bytes went out with each Write. A file needs
  // this call after its last Write to take its place.
  Status Commit() { return ToStdout() ? 0 : file_.Commit(); }
  // A text of the file's own comes first, and the system's reason for the code stands in when
  // there is none.
  std::string Reason() const {
    return file_.FailureText() != nullptr ? file_.FailureText() : ReasonOf(file_.FailureCode());
  }

 private:
  // Write and Commit both ask this, so they agree on where the bytes go. The second test covers a
  // name that is not the operand but that file_ has found to be standard output.
  bool ToStdout() const { return name_ == StandardStreamOperand || file_.ToStandardOutput(); }

  ProcessIo& io_;
  OutputFile file_;
  std::string name_;
};

// What to tell a user whose list is a hunspell dictionary.
std::string HunspellHint(const std::string& path) {
  // FILE stands in the advice when the path gives no stem: standard input, a name without the
  // suffix, or the bare suffix. "de.dic" has 6 characters, loses 4 and gives "unmunch de.dic
  // de.aff".
  std::string stem = "FILE";
  if (path != StandardStreamOperand && path.size() > sizeof kDictionarySuffix - 1 &&
      path.ends_with(kDictionarySuffix)) {
    stem = path.substr(0, path.size() - (sizeof kDictionarySuffix - 1));
  }
  return "is a hunspell dictionary (a word count on line 1, flags after '/'), not a word list; "
         "expand it first with 'unmunch " + stem + kDictionarySuffix + " " + stem + kAffixSuffix +
         " > words.txt' (from Debian's hunspell-tools), or give --hunspell-stems to take its "
         "words without the forms their flags make";
}

// The hint after an error on text that is not valid UTF-8. A list whose
// first bytes hold a NUL is no text in any encoding: most often a
// dictionary given in its list's place, which no --from would mend.
std::string EncodingHint(const IntakeFailure& failure, TextForm form, bool holdsNul) {
  // With another form the user has named the encoding already, so there is nothing to advise. The
  // NUL test comes before the guess, because a guessed encoding would mislead for a file that is
  // no text.
  if (form != TextForm::Utf8) return "";
  if (holdsNul) return kBinaryHint;
  if (!failure.Likely) return kUnknownEncodingHint;
  return std::string("; the line looks like ") + SourceTextTitle(*failure.Likely) +
         " text: give --from=" + SourceTextName(*failure.Likely);
}

// The warning for a list given as code page 437 whose first `size` bytes
// (those read ahead) are UTF-8 throughout, or nothing. A last line cut
// short by the end of those bytes is left out.
std::optional<std::string> Utf8Warning(const std::uint8_t* bytes, std::size_t size, bool whole) {
  // The block may end inside a character of several bytes, which would make good UTF-8 look
  // broken, so the size goes back to just past the last line end. A block without a line end
  // shrinks to nothing.
  if (!whole) {
    while (size > 0 && bytes[size - 1] != '\n' && bytes[size - 1] != '\r') --size;
  }
  const std::uint8_t* const buffer = bytes;
  const std::optional<std::size_t> at = FirstMultiByteUtf8(buffer, size);
  if (!at) return std::nullopt;
  // Counts the line ends before the character, with CR LF as one: its CR is passed over and its LF
  // counted. For "a", CR LF, "b", LF and then the character, `line` goes from 1 to 2 to 3.
  std::size_t line = 1;
  for (std::size_t i = 0; i < *at; ++i) {
    const bool crLf = buffer[i] == '\r' && i + 1 < *at && buffer[i + 1] == '\n';
    line += !crLf && (buffer[i] == '\n' || buffer[i] == '\r');
  }
  char32_t character = 0;
  const int length = DecodeUtf8(buffer + *at, size - *at, character);
  return "warning: the list is valid UTF-8 (line " + std::to_string(line) + " holds " +
         ShowCharacterFirst(character) + " in " + std::to_string(length) +
         " bytes), but --from=cp437 takes every byte as a character; give --from=utf-8 "
         "unless the list is code page 437";
}

// Shared by each step that reads the list: opening it, reading its start, taking its words and
// closing it. EFBIG has its own words, which name the limit.
int ReadFailed(ProgramMessages& messages, const std::string& input, Status status) {
  messages.Error(input, status == EFBIG ? std::string(kListTooLarge) : ReasonOf(status));
  return ExitTrouble;
}

// Returns the exit status. Each return before Commit leaves the new list uncommitted.
int Prepare(const Arguments& args, ProcessIo& io, ProgramMessages& messages) {
  const std::string input = Shown(args.Files[0], StandardInputName);
  const std::string output = Shown(args.Files[1], StandardOutputName);

  FileListSource file;
  // Filled by Open and handed to the sink, which needs it to tell whether OUTPUT is the list being
  // read.
  FileIdentity list;
  if (Status status = file.Open(args.Files[0], list)) return ReadFailed(messages, input, status);
  // OUTPUT is looked at, and its new file made, before the work: a name
  // that cannot take the list is told at once.
  ListSink sink(io, args.Files[1]);
  if (!sink.Begin(list, args.Force)) {
    messages.Error(output, sink.Reason());
    return ExitTrouble;
  }

  // What the list is, told by its first block.
  ListSourceWithStart started(file);
  if (Status status = started.ReadStart(kStartBytes)) return ReadFailed(messages, input, status);
  // Fewer bytes than asked for means that the list ended. One of exactly kStartBytes counts as
  // cut, which at most leaves its unended last line out of Utf8Warning.
  const bool whole = started.StartSize() < kStartBytes;
  // Declared out here because `source` may point into it until TakeList is done; inside the branch
  // it would be gone too early.
  std::optional<HunspellStemSource> stems;
  ListSource* source = &started;
  // With --hunspell-stems the list is taken as a dictionary without a test. Without it a
  // dictionary is refused, since its flags would be read as parts of words.
  if (args.HunspellStems) {
    stems.emplace(started, started.Start(), started.StartSize());
    source = &*stems;
  } else if (IsHunspellDictionary(started.Start(), started.StartSize())) {
    messages.Error(input, HunspellHint(args.Files[0]));
    return ExitTrouble;
  }
  if (args.Form == TextForm::Cp437) {
    if (std::optional<std::string> warning =
            Utf8Warning(started.Start(), started.StartSize(), whole)) {
      // A warning and no more: the run goes on, and the exit status does not depend on it.
      messages.Error(input, *warning);
    }
  }

  const bool holdsNul = std::memchr(started.Start(), 0, started.StartSize()) != nullptr;

  const unsigned threads = args.Threads != 0 ? args.Threads : AvailableCpus();
  DropLog log(args.Level == Verbosity::Verbose);
  HeldWords words;
  IntakeSettings settings;
  settings.Threads = threads;
  Status status = TakeList(*source, args.Form, settings, words, log);
  // A failed close counts as a failed read, but is not allowed to hide an earlier status.
  if (status == 0) status = file.Close();
  if (status != 0) return ReadFailed(messages, input, status);
  // Text that is invalid in its encoding comes back here with a status of 0, apart from read
  // errors, because it has a line to name.
  if (words.Failure) {
    messages.Error(input, "line " + std::to_string(words.Failure->Line) + ": " +
                              words.Failure->Reason +
                              EncodingHint(*words.Failure, args.Form, holdsNul));
    return ExitTrouble;
  }

  ReportFacts facts;
  facts.Input = input;
  facts.Output = output;
  // Asked for after TakeList, when the source has been read through.
  if (stems) facts.Stems = stems->Stems();
  // Besides sending bytes to the sink, this fills the two counts of written words that the report
  // and LossOf use.
  status = WriteWords(words, threads,
                      [&sink](const std::uint8_t* bytes, std::size_t count) {
                        return sink.Write(bytes, count);
                      },
                      facts.Written, facts.WrittenLonger, log);
  // Skipped after a failed write, so that half a list never takes the place of an existing OUTPUT.
  if (status == 0) status = sink.Commit();
  if (status != 0 && args.Files[1] == StandardStreamOperand) return messages.OutputFailed(status);
  if (status != 0) {
    // A refused replacement is explained by the sink; the status alone would not say why.
    messages.Error(output, status == ReplacementRefused ? sink.Reason() : ReasonOf(status));
    return ExitTrouble;
  }

  facts.Lines = words.Lines;
  facts.EmptyLines = words.EmptyLines;
  facts.AddedLetters = words.AddedLetters;
  if (args.Level != Verbosity::Quiet) {
    const std::string report =
        ReportText(kProgram, facts, log, args.Level == Verbosity::Verbose);
    // The report goes to standard error, as standard output may be carrying the list.
    io.WriteErr(report.data(), report.size());
  }
  // A list that lost most of its words says so, however quiet the run.
  const Loss loss = LossOf(facts, log);
  if (loss != Loss::None) messages.Error(input, LossText(loss, facts, log));
  // The list is committed by now, whichever status is returned. One word dropped from a long list
  // ends in ExitDone, but in ExitAnswerNo with --strict.
  return loss != Loss::None || (args.Strict && log.LostCount() > 0) ? ExitAnswerNo : ExitDone;
}

}  // namespace

int RunPrepare(int argc, const char* const* argv, ProcessIo& io) {
  ProgramMessages messages(io, kProgram);
  // Parse sets this whenever it returns nothing, so it tells help and version apart from a usage
  // error.
  int exit = ExitDone;
  std::optional<Arguments> parsed = Parse(argc, argv, messages, exit);
  if (!parsed) return exit;
  // Out of memory goes on to the caller (the program's start-up, or the
  // library), which reports it; what was begun is undone as the stack
  // unwinds: a temporary output file is removed, an existing OUTPUT left as
  // it was.
  return Prepare(*parsed, io, messages);
}

}  // namespace lexiform::prepare
