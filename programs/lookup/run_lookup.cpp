#include "programs/lookup/run_lookup.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "buffile/os_services.h"
#include "buffile/word_string.h"
#include "dictionary/reader/dictionary_file.h"
#include "dictionary/reader/index_check.h"
#include "dictionary/reader/word_lookup.h"
#include "programs/lookup/input_lines.h"
#include "buffile/file_name.h"
#include "cli/argument_scan.h"
#include "cli/line_output.h"
#include "cli/messages.h"
#include "wordlist/lower_case.h"
#include "wordlist/word_blanks.h"

namespace lexiform {

namespace {

constexpr char kProgram[] = "lexiform-lookup";
constexpr char kFound[] = " found";
constexpr char kNotFound[] = " not found";
constexpr char kInputIsOutput[] =
    "is also standard output, whose answers would be read back as words; write them to "
    "another file";
// Words looked up together: the rows they need are read once for all, so
// a batch is as large as memory allows. A batch ends at this many words,
// or when the bytes its words hold (the canonical forms, and the words as
// given where they differ) reach kBatchBytes: about 2.5 MiB in all with
// the positions and the tables of a search.
constexpr std::size_t kBatchWords = std::size_t{1} << 17;
constexpr std::size_t kBatchBytes = std::size_t{3} << 19;
// What one word may add to the batch's text past kBatchBytes.
constexpr std::size_t kWordBytesMost = 64;
// Each batch of words goes back through the dictionary.
constexpr char kNotRepositionable[] =
    "is a pipe or FIFO, which can be read only once; a lookup goes back through the "
    "dictionary, so save it to a file first";

// The words would be read from the dictionary's own bytes.
constexpr char kDictionaryIsInput[] =
    "is also standard input, from which the words are read; give the words as arguments "
    "or on another standard input";

// DICTIONARY - is standard input, which may be a file redirected to it.
std::string_view OpenedName(std::string_view name) {
  return name == std::string_view(StandardStreamOperand) ? std::string_view(StandardInputPath) : name;
}

enum OptionId { kScan = 1, kQuiet, kEncoding, kHelpOption, kVersion };
constexpr OptionSpec kOptions[] = {
    {"quiet", 'q', nullptr, "print only the words not found, one per line", kQuiet},
    {"scan", 0, nullptr, "search every record instead of going through the index", kScan},
    {"encoding", 0, "ENC",
     "words are in ENC: utf-8 or cp437 (default: the locale's; utf-8 in a UTF-8 "
     "locale and, where valid, in the C locale; cp437 otherwise)",
     kEncoding},
    HelpOption(kHelpOption),
    VersionOption(kVersion),
};
constexpr HelpPage kHelp = {
    "[OPTION]... DICTIONARY [WORD]...",
    "Look each WORD up in a LEXIFORM dictionary the way the spelling checker does:\n"
    "A to Z lower-cased, through the index entry of the first two letters.\n"
    "With no WORD, or when WORD is -, read words from standard input, one per line,\n"
    "trimmed of white space; blank lines are skipped.\n"
    "Prints each word followed by \"found\" or \"not found\".\n",
    kOptions,
    "Exit status: 0 all found, 1 some not found, 2 trouble (bad arguments,\n"
    "an unreadable or damaged dictionary, a failed write).\n",
};

class Lookup {
 public:
  Lookup(ProcessIo& io, ProgramMessages& messages, std::string_view dictionary, bool scan,
         bool quiet, TextEncoding encoding)
      : io_(io), messages_(messages), name_(dictionary), scan_(scan), quiet_(quiet),
        encoding_(encoding), out_(io) {}

  int Run(const std::vector<std::string_view>& words);

 private:
  int RefuseDictionaryAsInput();
  bool Add(std::string_view text);
  bool FromInput();
  bool LookUp();
  int Trouble(std::string_view file, std::string_view reason) {
    messages_.Error(file, reason);
    return ExitTrouble;
  }

  ProcessIo& io_;
  ProgramMessages& messages_;
  std::string name_;
  bool scan_;
  bool quiet_;
  TextEncoding encoding_;
  LineOutput out_;
  DictionaryFile file_;
  LookupBatch batch_;
  // The words as given where they differ from their canonical forms (most
  // do not): a 32-bit length and the bytes, in batch order, with a bit
  // per word of the batch that says which.
  std::string texts_;
  std::vector<bool> kept_;
  bool allFound_ = true;
  bool toldUnrepresentable_ = false;
  int failure_ = 0;
};

int Lookup::Run(const std::vector<std::string_view>& words) {
  ReadOutcome opened = file_.Open(FileNameString(OpenedName(name_)).data());
  if (opened.Error != 0) return Trouble(name_, ReasonOf(opened.Error));
  if (opened.Damaged) return Trouble(name_, DescribeProblem(opened.Problem));
  if (!file_.Repositionable()) return Trouble(name_, kNotRepositionable);
  const bool wordsFromInput =
      words.empty() ||
      std::find(words.begin(), words.end(), std::string_view(StandardStreamOperand)) != words.end();
  if (wordsFromInput) {
    if (int trouble = RefuseDictionaryAsInput(); trouble != 0) return trouble;
  }
  // A search through the index goes where the header points; a header
  // that is no dictionary's would answer "not found" for every word. The
  // search of every record does not use it.
  if (!scan_) {
    if (auto problem = CheckHeader(file_.Index(), file_.Length())) {
      return Trouble(name_, DescribeProblem(*problem));
    }
  }
  bool going = true;
  if (words.empty()) going = FromInput();
  for (std::size_t i = 0; going && i < words.size(); ++i) {
    going = words[i] == StandardStreamOperand ? FromInput() : Add(words[i]);
  }
  if (going) going = LookUp();
  if (failure_ != 0) return failure_;
  if (!out_.Flush()) return messages_.OutputFailed(out_.Failure());
  return allFound_ ? ExitDone : ExitAnswerNo;
}

// `-` as the dictionary, /dev/stdin, or the dictionary's own name given
// to standard input too: known by the file, whatever its name. Returns
// the exit status of a refusal, or 0. Standard output may not be the
// file of the words either.
int Lookup::RefuseDictionaryAsInput() {
  const OsFileServices& os = CurrentOsServices();
  FileIdentity dictionary;
  FileIdentity input;
  if (Status status = os.Identify(file_.Block()->Handle, &dictionary); status != 0) {
    return Trouble(name_, ReasonOf(status));
  }
  // A standard input that is no open descriptor (one the process reads
  // some other way) is no file, so not the dictionary.
  if (Status status = os.Identify(StandardInputHandle, &input); status == EBADF) {
    return 0;
  } else if (status != 0) {
    return Trouble(StandardInputName, ReasonOf(status));
  }
  if (SameFile(dictionary, input)) return Trouble(name_, kDictionaryIsInput);
  // Answers appended to the file the words come from would be read back
  // as words, and so on without end (a terminal is both, and is no file).
  if (input.Type != FileType::Regular) return 0;
  FileIdentity output;
  if (Status status = os.Identify(StandardOutputHandle, &output); status == EBADF) {
    return 0;
  } else if (status != 0) {
    return Trouble(StandardOutputName, ReasonOf(status));
  }
  return SameFile(input, output) ? Trouble(StandardInputName, kInputIsOutput) : 0;
}

bool Lookup::FromInput() {
  batch_.Reserve(kBatchBytes + kWordBytesMost);
  InputLines lines(io_);
  std::string line;
  while (lines.Next(line)) {
    std::string_view word = TrimWordBlanks(line);
    if (!word.empty() && !Add(word)) return false;
    // Someone typing words sees each answer at once.
    if (lines.Drained() && (!LookUp() || !out_.Flush())) {
      if (failure_ == 0) failure_ = messages_.OutputFailed(out_.Failure());
      return false;
    }
  }
  if (lines.Error() != 0) {
    failure_ = Trouble(StandardInputName, ReasonOf(lines.Error()));
    return false;
  }
  return true;
}

bool Lookup::Add(std::string_view text) {
  UserWord word = WordFromUser(text, encoding_);
  if (!word.Representable && !toldUnrepresentable_) {
    messages_.Error(text, "holds a character that code page 437 lacks; no dictionary holds it");
    toldUnrepresentable_ = true;
  }
  LookupBatch::WordId added;
  if (word.Representable && word.Cp437.size() <= WordStringCapacity) {
    WordString lowered;
    lowered.Assign(word.Cp437);
    LowerCaseAscii(lowered);
    added = batch_.Add(lowered.View());
  } else {
    added = batch_.Add(std::string_view());
  }
  const bool keep = text != batch_.Canonical(added);
  kept_.push_back(keep);
  if (keep) {
    // An argument may be longer than any line.
    const auto length = static_cast<std::uint32_t>(text.size());
    texts_.append(reinterpret_cast<const char*>(&length), sizeof length);
    texts_.append(text);
  }
  return (batch_.Size() < kBatchWords && batch_.TextBytes() + texts_.size() < kBatchBytes) ||
         LookUp();
}

bool Lookup::LookUp() {
  ReadOutcome outcome =
      scan_ ? LookUpByScan(file_, batch_) : LookUpThroughIndex(file_, batch_);
  if (!outcome.Ok()) {
    failure_ = Trouble(name_, outcome.Error != 0 ? ReasonOf(outcome.Error)
                                                 : DescribeProblem(outcome.Problem));
    return false;
  }
  std::string line;
  std::size_t keptAt = 0;
  std::size_t i = 0;
  for (auto id = batch_.First(); id != batch_.End(); id = batch_.Next(id), ++i) {
    bool found = batch_.Found(id);
    allFound_ = allFound_ && found;
    std::string_view text = batch_.Canonical(id);
    if (kept_[i]) {
      std::uint32_t length = 0;
      std::memcpy(&length, texts_.data() + keptAt, sizeof length);
      text = std::string_view(texts_.data() + keptAt + sizeof length, length);
      keptAt += sizeof length + length;
    }
    if (quiet_) {
      if (!found) out_.Line(text);
    } else {
      line.assign(text).append(found ? kFound : kNotFound);
      out_.Line(line);
    }
  }
  batch_.Clear();
  texts_.clear();
  kept_.clear();
  if (out_.Failure() != 0) {
    failure_ = messages_.OutputFailed(out_.Failure());
    return false;
  }
  return true;
}

}  // namespace

int RunLookup(int argc, const char* const* argv, ProcessIo& io, TextEncoding encoding) {
  return RunLookupInLocale(argc, argv, io, encoding, false);
}

int RunLookupInLocale(int argc, const char* const* argv, ProcessIo& io, TextEncoding encoding,
                      bool plainLocale) {
  ProgramMessages messages(io, kProgram);
  ArgumentScanner scanner(argc, argv, kOptions);
  bool scan = false;
  bool quiet = false;
  std::vector<std::string_view> operands;
  for (ScannedArgument arg = scanner.Next(); arg.What != ScannedArgument::Kind::End;
       arg = scanner.Next()) {
    if (arg.What == ScannedArgument::Kind::Error) return messages.UsageError(arg.Problem);
    if (arg.What == ScannedArgument::Kind::Operand) {
      operands.push_back(arg.Value);
      continue;
    }
    switch (arg.Id) {
      case kScan: scan = true; break;
      case kQuiet: quiet = true; break;
      case kEncoding:
        if (auto named = EncodingNamed(arg.Value)) {
          encoding = *named;
          plainLocale = false;
        } else {
          return messages.UsageError("unknown encoding '" + std::string(arg.Value) +
                                     "' (utf-8 or cp437)");
        }
        break;
      case kHelpOption: return messages.Help(kHelp);
      case kVersion: return messages.Version();
    }
  }
  if (operands.empty()) return messages.MissingOperand();
  std::vector<std::string_view> words(operands.begin() + 1, operands.end());
  // The C locale names no encoding: UTF-8 is taken where the bytes are
  // valid UTF-8 (WordFromUser keeps other bytes as they stand).
  if (plainLocale) encoding = TextEncoding::Utf8;
  return Lookup(io, messages, operands.front(), scan, quiet, encoding).Run(words);
}

}  // namespace lexiform
