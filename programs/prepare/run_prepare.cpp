#include "programs/prepare/run_prepare.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/dictionary_format.h"
#include "programs/prepare/drop_log.h"
#include "programs/prepare/input_bytes.h"
#include "programs/prepare/output_file.h"
#include "programs/prepare/prepared_words.h"
#include "programs/prepare/word_intake.h"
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
    "  -q, --quiet    report nothing but errors\n"
    "  -v, --verbose  list every word dropped or removed, with its line\n"
    "  --help         display this help and exit\n"
    "  --version      output version information and exit\n"
    "\n"
    "Lines may end in LF, CR LF or CR. A word is dropped when it holds a character\n"
    "code page 437 lacks, has more than 30 bytes, or holds a byte that its record\n"
    "cannot store after the word before it (such as \xC3\x9F past the letters it shares),\n"
    "or would be read back as another word (a control character, or a sign such as\n"
    "+ or &, which a dictionary reads back as letters).\n"
    "OUTPUT is replaced only when the whole list is written; it may not be INPUT.\n"
    "\n"
    "Exit status: 0 written; 1 written, but words were dropped and --strict was\n"
    "given; 2 bad arguments, INPUT unreadable or not valid UTF-8, OUTPUT unwritable.\n";
constexpr char kStandardOutput[] = "standard output";
constexpr char kStandardInput[] = "standard input";
constexpr char kCodePageHint[] = "; if the list is in code page 437, give --from=cp437";
// Bytes collected before each write of the prepared list.
constexpr std::size_t kWriteSize = 1 << 16;
constexpr char kLineEnd[] = "\r\n";

enum class Verbosity { Quiet, Normal, Verbose };

struct Arguments {
  TextForm Form = TextForm::Utf8;
  bool Strict = false;
  Verbosity Level = Verbosity::Normal;
  std::vector<std::string> Files;
};

enum OptionId { kFrom, kStrict, kQuiet, kVerbose, kHelpOption, kVersion };
constexpr OptionSpec kOptions[] = {
    {"from", 0, true, kFrom},     {"strict", 0, false, kStrict},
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

// Writes the words kept, in order, each followed by CR LF.
Status WriteList(const std::uint8_t* buffer, const std::vector<std::vector<WordEntry>>& shares,
                 ListSink& sink, std::int64_t& written) {
  std::vector<std::uint8_t> pending;
  pending.reserve(kWriteSize + MaxWordLength + 2);
  for (const std::vector<WordEntry>& share : shares) {
    for (const WordEntry& entry : share) {
      if (entry.End == 0) continue;
      WordBytes word = WordOf(buffer, entry);
      pending.insert(pending.end(), word.begin(), word.end());
      pending.insert(pending.end(), kLineEnd, kLineEnd + 2);
      ++written;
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

void Report(ProgramIo& io, const Arguments& args, const PreparedWords& counts,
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

}  // namespace

int RunPrepare(int argc, const char* const* argv, ProgramIo& io) {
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

  DropLog log(args.Level == Verbosity::Verbose);
  PreparedWords words;
  PrepareWords(buffer, size, args.Form, ThreadsFor(size), words, log);
  if (words.Failure) {
    std::string reason = "line " + std::to_string(words.Failure->Line) + ": " + words.Failure->Reason;
    if (args.Form == TextForm::Utf8) reason += kCodePageHint;
    messages.Error(input, reason);
    return ExitTrouble;
  }

  ListSink sink(io, args.Files[1]);
  std::int64_t written = 0;
  Status status = sink.Begin();
  if (status == 0) status = WriteList(buffer.data(), words.Shares, sink, written);
  if (status != 0) {
    messages.Error(output, ReasonOf(status));
    return ExitTrouble;
  }

  if (args.Level != Verbosity::Quiet) Report(io, args, words, written, log);
  const bool lost = log.CountOf(DropReason::NotInCodePage) + log.CountOf(DropReason::TooLong) +
                        log.CountOf(DropReason::CannotBeStored) > 0;
  return args.Strict && lost ? ExitAnswerNo : ExitDone;
}

}  // namespace lexiform::prepare
