#include "programs/prepare/run_prepare.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/dictionary_format.h"
#include "programs/prepare/drop_log.h"
#include "programs/prepare/hunspell_list.h"
#include "programs/prepare/input_bytes.h"
#include "programs/prepare/output_file.h"
#include "programs/prepare/prepare_report.h"
#include "programs/prepare/prepared_words.h"
#include "programs/prepare/utf8_display.h"
#include "programs/prepare/word_intake.h"
#include "cli/argument_scan.h"
#include "cli/messages.h"
#include "cli/user_text.h"
#include "wordlist/code_page.h"
#include "wordlist/source_text.h"

namespace lexiform::prepare {

namespace {

constexpr char kProgram[] = "lexiform-prepare";
constexpr char kStandardOutput[] = "standard output";
constexpr char kStandardInput[] = "standard input";
constexpr char kUnknownEncodingHint[] =
    "; give --from=latin1, --from=cp1252 or --from=cp437 for a list in one of those";
constexpr char kDictionarySuffix[] = ".dic";
constexpr char kAffixSuffix[] = ".aff";
// Bytes collected before each write of the prepared list.
constexpr std::size_t kWriteSize = 1 << 16;
constexpr char kLineEnd[] = "\r\n";

enum class Verbosity { Quiet, Normal, Verbose };

struct Arguments {
  TextForm Form = TextForm::Utf8;
  bool HunspellStems = false;
  bool Strict = false;
  bool Force = false;
  Verbosity Level = Verbosity::Normal;
  std::vector<std::string> Files;
};

enum OptionId { kFrom, kHunspellStems, kStrict, kQuiet, kVerbose, kForce, kHelpOption, kVersion };
constexpr OptionSpec kOptions[] = {
    {"from", 0, "CODE",
     "INPUT is in CODE: utf-8 (the default; a byte-order mark is skipped), cp437, "
     "latin1 (ISO-8859-1) or cp1252 (Windows code page 1252)", kFrom},
    {"hunspell-stems", 0, nullptr,
     "INPUT is a hunspell dictionary (.dic): take its words without their flags, "
     "and without the forms they make", kHunspellStems},
    {"strict", 0, nullptr, "exit with status 1 when a word was dropped", kStrict},
    {"quiet", 'q', nullptr, "report nothing but errors and warnings", kQuiet},
    {"verbose", 'v', nullptr, "list every word dropped or removed, with its line", kVerbose},
    {"force", 'f', nullptr, "replace OUTPUT even when it is not a prepared list", kForce},
    HelpOption(kHelpOption),
    VersionOption(kVersion),
};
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
  Arguments args;
  ArgumentScanner scanner(argc, argv, kOptions);
  for (ScannedArgument arg = scanner.Next(); arg.What != ScannedArgument::Kind::End;
       arg = scanner.Next()) {
    if (arg.What == ScannedArgument::Kind::Error) {
      exit = messages.UsageError(arg.Problem);
      return std::nullopt;
    }
    if (arg.What == ScannedArgument::Kind::Operand) {
      args.Files.emplace_back(arg.Value);
      continue;
    }
    switch (arg.Id) {
      case kHelpOption: exit = messages.Help(kHelp); return std::nullopt;
      case kVersion: exit = messages.Version(); return std::nullopt;
      case kHunspellStems: args.HunspellStems = true; break;
      case kStrict: args.Strict = true; break;
      case kForce: args.Force = true; break;
      case kQuiet: args.Level = Verbosity::Quiet; break;
      case kVerbose: args.Level = Verbosity::Verbose; break;
      case kFrom: {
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
  if (args.Files.size() != 2) {
    exit = args.Files.size() < 2 ? messages.MissingOperand() : messages.ExtraOperand(args.Files[2]);
    return std::nullopt;
  }
  return args;
}

std::string Shown(const std::string& name, const char* standard) {
  return name == StandardStreamName ? std::string(standard) : name;
}

// Where the prepared list goes: a file, replaced at the end, or standard
// output.
class ListSink {
 public:
  ListSink(ProcessIo& io, std::string name) : io_(io), name_(std::move(name)) {}

  // False when OUTPUT is refused or cannot be written; Reason() tells why.
  bool Begin(const FileIdentity& input, bool force) {
    return name_ == StandardStreamName || file_.Begin(name_, input, force);
  }
  Status Write(const std::uint8_t* bytes, std::size_t count) {
    return ToStdout() ? io_.WriteOut(bytes, count) : file_.Write(bytes, count);
  }
  Status Commit() { return ToStdout() ? 0 : file_.Commit(); }
  std::string Reason() const {
    return file_.FailureText() != nullptr ? file_.FailureText() : ReasonOf(file_.FailureCode());
  }

 private:
  bool ToStdout() const { return name_ == StandardStreamName || file_.ToStandardOutput(); }

  ProcessIo& io_;
  OutputFile file_;
  std::string name_;
};

// Writes the words kept, in order, each followed by CR LF; counts them, and
// those of more than one byte.
Status WriteList(const std::uint8_t* buffer, const std::vector<std::vector<WordEntry>>& shares,
                 ListSink& sink, std::int64_t& written, std::int64_t& longer) {
  std::vector<std::uint8_t> pending;
  pending.reserve(kWriteSize + MaxWordLength + 2);
  for (const std::vector<WordEntry>& share : shares) {
    for (const WordEntry& entry : share) {
      if (entry.End == 0) continue;
      WordBytes word = WordOf(buffer, entry);
      pending.insert(pending.end(), word.begin(), word.end());
      pending.insert(pending.end(), kLineEnd, kLineEnd + 2);
      ++written;
      longer += word.size() > 1;
      if (pending.size() >= kWriteSize) {
        if (Status status = sink.Write(pending.data(), pending.size())) return status;
        pending.clear();
      }
    }
  }
  if (!pending.empty()) {
    if (Status status = sink.Write(pending.data(), pending.size())) return status;
  }
  return sink.Commit();
}

// What to tell a user whose list is a hunspell dictionary.
std::string HunspellHint(const std::string& path) {
  std::string stem = "FILE";
  if (path != StandardStreamName && path.size() > sizeof kDictionarySuffix - 1 &&
      path.ends_with(kDictionarySuffix)) {
    stem = path.substr(0, path.size() - (sizeof kDictionarySuffix - 1));
  }
  return "is a hunspell dictionary (a word count on line 1, flags after '/'), not a word list; "
         "expand it first with 'unmunch " + stem + kDictionarySuffix + " " + stem + kAffixSuffix +
         " > words.txt' (from Debian's hunspell-tools), or give --hunspell-stems to take its "
         "words without the forms their flags make";
}

// The hint after an error on text that is not valid UTF-8.
std::string EncodingHint(const IntakeFailure& failure, TextForm form) {
  if (form != TextForm::Utf8) return "";
  if (!failure.Likely) return kUnknownEncodingHint;
  return std::string("; the line looks like ") + SourceTextTitle(*failure.Likely) +
         " text: give --from=" + SourceTextName(*failure.Likely);
}

// The warning for a list given as code page 437 that is UTF-8 throughout,
// or nothing.
std::optional<std::string> Utf8Warning(const std::vector<std::uint8_t>& buffer, std::size_t size) {
  const std::optional<std::size_t> at = FirstMultiByteUtf8(buffer.data(), size);
  if (!at) return std::nullopt;
  std::size_t line = 1;
  for (std::size_t i = 0; i < *at; ++i) {
    const bool crLf = buffer[i] == '\r' && i + 1 < *at && buffer[i + 1] == '\n';
    line += !crLf && (buffer[i] == '\n' || buffer[i] == '\r');
  }
  char32_t character = 0;
  const int length = DecodeUtf8(buffer.data() + *at, size - *at, character);
  return "warning: the list is valid UTF-8 (line " + std::to_string(line) + " holds " +
         ShowCharacterFirst(character) + " in " + std::to_string(length) +
         " bytes), but --from=cp437 takes every byte as a character; give --from=utf-8 "
         "unless the list is code page 437";
}

}  // namespace

int RunPrepare(int argc, const char* const* argv, ProcessIo& io) {
  ProgramMessages messages(io, kProgram);
  int exit = ExitDone;
  std::optional<Arguments> parsed = Parse(argc, argv, messages, exit);
  if (!parsed) return exit;
  const Arguments& args = *parsed;
  const std::string input = Shown(args.Files[0], kStandardInput);
  const std::string output = Shown(args.Files[1], kStandardOutput);

  std::vector<std::uint8_t> buffer;
  std::size_t size = 0;
  FileIdentity list;
  if (Status status = ReadInput(args.Files[0], IntakeSpare, buffer, size, list)) {
    messages.Error(input, ReasonOf(status));
    return ExitTrouble;
  }
  // OUTPUT is looked at, and its new file made, before the work: a name
  // that cannot take the list is told at once.
  ListSink sink(io, args.Files[1]);
  if (!sink.Begin(list, args.Force)) {
    messages.Error(output, sink.Reason());
    return ExitTrouble;
  }

  ReportFacts facts;
  facts.Input = input;
  facts.Output = output;
  if (args.HunspellStems) {
    facts.Stems = TakeHunspellStems(buffer.data(), size);
    size = facts.Stems->Size;
  } else if (IsHunspellDictionary(buffer.data(), size)) {
    messages.Error(input, HunspellHint(args.Files[0]));
    return ExitTrouble;
  }
  if (args.Form == TextForm::Cp437) {
    if (std::optional<std::string> warning = Utf8Warning(buffer, size)) messages.Error(input, *warning);
  }

  DropLog log(args.Level == Verbosity::Verbose);
  PreparedWords words;
  PrepareWords(buffer, size, args.Form, ThreadsFor(size), words, log);
  if (words.Failure) {
    messages.Error(input, "line " + std::to_string(words.Failure->Line) + ": " +
                              words.Failure->Reason + EncodingHint(*words.Failure, args.Form));
    return ExitTrouble;
  }

  Status status =
      WriteList(buffer.data(), words.Shares, sink, facts.Written, facts.WrittenLonger);
  if (status != 0 && args.Files[1] == StandardStreamName) return messages.OutputFailed(status);
  if (status != 0) {
    messages.Error(output, status == ReplacementRefused ? sink.Reason() : ReasonOf(status));
    return ExitTrouble;
  }

  facts.Lines = words.Lines;
  facts.EmptyLines = words.EmptyLines;
  facts.AddedLetters = words.AddedLetters;
  if (args.Level != Verbosity::Quiet) {
    const std::string report =
        ReportText(kProgram, facts, log, args.Level == Verbosity::Verbose);
    io.WriteErr(report.data(), report.size());
  }
  // A list that lost most of its words says so, however quiet the run.
  const Loss loss = LossOf(facts, log);
  if (loss != Loss::None) messages.Error(input, LossText(loss, facts, log));
  return loss != Loss::None || (args.Strict && log.LostCount() > 0) ? ExitAnswerNo : ExitDone;
}

}  // namespace lexiform::prepare
