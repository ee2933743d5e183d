#include "programs/prepare/run_prepare.h"

#include <charconv>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/dictionary_format.h"
#include "programs/prepare/drop_log.h"
#include "programs/prepare/list_source.h"
#include "programs/prepare/output_file.h"
#include "programs/prepare/prepared_words.h"
#include "programs/prepare/work_threads.h"
#include "programs/support/argument_scan.h"
#include "programs/support/program_messages.h"
#include "programs/support/user_text.h"

namespace lexiform::prepare {

namespace {

constexpr char kProgram[] = "lexiform-prepare";
constexpr char kHelp[] =
    "Usage: lexiform-prepare [OPTION]... INPUT OUTPUT\n"
    "Turn the word list INPUT into the list the lexiform compiler needs and write\n"
    "it to OUTPUT: code page 437, CR LF line ends, one word per line, A to Z\n"
    "lowered, each word once, in the order the dictionary's index needs, with the\n"
    "one-letter words a to z. Words that cannot be kept are dropped and reported.\n"
    "With - for INPUT or OUTPUT, read standard input or write standard output.\n"
    "\n"
    "  --from=utf-8   INPUT is UTF-8 (the default; a byte-order mark is skipped)\n"
    "  --from=cp437   INPUT is code page 437\n"
    "  --strict       exit with status 1 when a word was dropped\n"
    "  --threads=N    run on N threads, 1 to 256 (default: one for each CPU the\n"
    "                 process may run on)\n"
    "  -q, --quiet    report nothing but errors\n"
    "  -v, --verbose  list every word dropped or removed, with its line\n"
    "  --help         display this help and exit\n"
    "  --version      output version information and exit\n"
    "\n"
    "Lines may end in LF, CR LF or CR. A word is dropped when it holds a character\n"
    "code page 437 lacks, has more than 30 bytes, or holds a byte that its record\n"
    "cannot store after the word before it (such as \xC3\x9F past the letters it shares).\n"
    "OUTPUT is replaced only when the whole list is written; it may not be INPUT.\n"
    "\n"
    "Exit status: 0 written; 1 written, but words were dropped and --strict was\n"
    "given; 2 bad arguments, INPUT unreadable or not valid UTF-8, OUTPUT unwritable.\n";
constexpr char kStandardOutput[] = "standard output";
constexpr char kStandardInput[] = "standard input";
constexpr char kCodePageHint[] = "; if the list is in code page 437, give --from=cp437";
constexpr char kListTooLarge[] = "a word list of 4 GiB or more cannot be read";
constexpr char kMemoryExhausted[] = "memory exhausted";
// More threads than this are no use: the writing of the list waits.
constexpr unsigned kMostThreads = 256;

enum class Verbosity { Quiet, Normal, Verbose };

struct Arguments {
  TextForm Form = TextForm::Utf8;
  bool Strict = false;
  unsigned Threads = 0;  // 0: one for each CPU
  Verbosity Level = Verbosity::Normal;
  std::vector<std::string> Files;
};

enum OptionId { kFrom, kStrict, kThreads, kQuiet, kVerbose, kHelpOption, kVersion };
constexpr OptionSpec kOptions[] = {
    {"from", 0, true, kFrom},     {"strict", 0, false, kStrict},
    {"threads", 0, true, kThreads},
    {"quiet", 'q', false, kQuiet}, {"verbose", 'v', false, kVerbose},
    {"help", 0, false, kHelpOption}, {"version", 0, false, kVersion},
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
      case kStrict: args.Strict = true; break;
      case kThreads: {
        const std::string_view text = arg.Value;
        unsigned count = 0;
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
      case kQuiet: args.Level = Verbosity::Quiet; break;
      case kVerbose: args.Level = Verbosity::Verbose; break;
      case kFrom: {
        std::optional<TextEncoding> from = EncodingNamed(arg.Value);
        if (!from) {
          exit = messages.UsageError("invalid argument '" + std::string(arg.Value) +
                                     "' for '--from' (utf-8 or cp437)");
          return std::nullopt;
        }
        args.Form = *from == TextEncoding::Utf8 ? TextForm::Utf8 : TextForm::Cp437;
        break;
      }
    }
  }
  if (args.Files.size() != 2) {
    exit = messages.UsageError(args.Files.size() < 2 ? "missing operand"
                                                     : "extra operand '" + args.Files[2] + "'");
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
  ListSink(ProgramIo& io, std::string name) : io_(io), name_(std::move(name)) {}

  Status Begin() { return ToStdout() ? 0 : file_.Begin(name_); }
  Status Write(const std::uint8_t* bytes, std::size_t count) {
    return ToStdout() ? io_.WriteOut(bytes, count) : file_.Write(bytes, count);
  }
  Status Commit() { return ToStdout() ? 0 : file_.Commit(); }

 private:
  bool ToStdout() const { return name_ == StandardStreamName; }

  ProgramIo& io_;
  OutputFile file_;
  std::string name_;
};

struct ReasonText {
  DropReason Reason;
  const char* Verb;
  const char* One;
  const char* Many;
};

constexpr ReasonText kReasons[] = {
    {DropReason::NotInCodePage, "dropped", "word with a character code page 437 lacks",
     "words with a character code page 437 lacks"},
    {DropReason::TooLong, "dropped", "word of more than 30 bytes", "words of more than 30 bytes"},
    {DropReason::CannotBeStored, "dropped",
     "word with a byte the dictionary cannot store after the word before",
     "words with a byte the dictionary cannot store after the word before"},
    {DropReason::Duplicate, "removed", "duplicate", "duplicates"},
};

std::string Counted(std::int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

void Report(ProgramIo& io, const Arguments& args, const HeldWords& counts,
            std::int64_t written, const DropLog& log) {
  const std::string& added = counts.AddedLetters;
  const std::string input = Shown(args.Files[0], kStandardInput);
  std::string out;
  auto line = [&](const std::string& text) {
    out.append(kProgram).append(": ").append(input).append(": ").append(text).append("\n");
  };
  line(Counted(counts.Lines, "line", "lines") + " read, " + Counted(written, "word", "words") +
       " written to " + Shown(args.Files[1], kStandardOutput));
  if (!added.empty()) {
    std::string letters;
    for (char c : added) letters.append(letters.empty() ? "" : " ").append(1, c);
    line("added " + Counted(static_cast<std::int64_t>(added.size()), "one-letter word",
                            "one-letter words") + ": " + letters);
  }
  if (counts.EmptyLines > 0) line("skipped " + Counted(counts.EmptyLines, "empty line", "empty lines"));
  const std::vector<DroppedWord> dropped = log.InLineOrder();
  for (const ReasonText& reason : kReasons) {
    const std::int64_t count = log.CountOf(reason.Reason);
    if (count == 0) continue;
    std::string lines;
    int shown = 0;
    for (const DroppedWord& word : dropped) {
      if (word.Reason != reason.Reason || shown == DropLog::FirstFew) continue;
      if (shown++ > 0) lines += ", ";
      lines += word.Line == AddedWordLine ? std::string("added") : std::to_string(word.Line);
    }
    if (count > shown) lines += ", ...";
    line(std::string(reason.Verb) + " " + Counted(count, reason.One, reason.Many) +
         (count == 1 ? " (line " : " (lines ") + lines + ")");
  }
  if (args.Level == Verbosity::Verbose) {
    for (const DroppedWord& word : dropped) {
      out.append(kProgram).append(": ").append(input).append(":").append(std::to_string(word.Line));
      out.append(": \"").append(word.Shown).append("\": ").append(word.Detail).append("\n");
    }
  }
  io.WriteErr(out.data(), out.size());
}

int ReadFailed(ProgramMessages& messages, const std::string& input, Status status) {
  messages.Error(input, status == EFBIG ? std::string(kListTooLarge) : ReasonOf(status));
  return ExitTrouble;
}

int Prepare(const Arguments& args, ProgramIo& io, ProgramMessages& messages) {
  const std::string input = Shown(args.Files[0], kStandardInput);
  const std::string output = Shown(args.Files[1], kStandardOutput);

  FileListSource source;
  FileIdentity list;
  if (Status status = source.Open(args.Files[0], list)) return ReadFailed(messages, input, status);
  if (args.Files[1] != StandardStreamName) {
    bool same = false;
    if (Status status = OutputFile::IsFile(args.Files[1], list, same)) {
      messages.Error(output, ReasonOf(status));
      return ExitTrouble;
    }
    if (same) {
      messages.Error(output, "is the input list; give the prepared list another name");
      return ExitTrouble;
    }
  }

  const unsigned threads = args.Threads != 0 ? args.Threads : AvailableCpus();
  DropLog log(args.Level == Verbosity::Verbose);
  HeldWords words;
  IntakeSettings settings;
  settings.Threads = threads;
  Status status = TakeList(source, args.Form, settings, words, log);
  if (status == 0) status = source.Close();
  if (status != 0) return ReadFailed(messages, input, status);
  if (words.Failure) {
    std::string reason = "line " + std::to_string(words.Failure->Line) + ": " + words.Failure->Reason;
    if (args.Form == TextForm::Utf8) reason += kCodePageHint;
    messages.Error(input, reason);
    return ExitTrouble;
  }

  ListSink sink(io, args.Files[1]);
  std::int64_t written = 0;
  status = sink.Begin();
  if (status == 0) {
    status = WriteWords(words, threads,
                        [&sink](const std::uint8_t* bytes, std::size_t count) {
                          return sink.Write(bytes, count);
                        },
                        written, log);
  }
  if (status == 0) status = sink.Commit();
  if (status != 0) {
    messages.Error(output, ReasonOf(status));
    return ExitTrouble;
  }

  if (args.Level != Verbosity::Quiet) Report(io, args, words, written, log);
  const bool lost = log.CountOf(DropReason::NotInCodePage) + log.CountOf(DropReason::TooLong) +
                        log.CountOf(DropReason::CannotBeStored) > 0;
  return args.Strict && lost ? ExitAnswerNo : ExitDone;
}

}  // namespace

int RunPrepare(int argc, const char* const* argv, ProgramIo& io) {
  ProgramMessages messages(io, kProgram);
  int exit = ExitDone;
  std::optional<Arguments> parsed = Parse(argc, argv, messages, exit);
  if (!parsed) return exit;
  try {
    return Prepare(*parsed, io, messages);
  } catch (const std::bad_alloc&) {
    // What was begun is undone as the stack unwinds: a temporary output
    // file is removed, an existing OUTPUT left as it was.
    messages.Error(Shown(parsed->Files[0], kStandardInput), kMemoryExhausted);
    return ExitTrouble;
  }
}

}  // namespace lexiform::prepare
