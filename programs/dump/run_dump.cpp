#include "programs/dump/run_dump.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "dictionary/reader/dictionary_file.h"
#include "dictionary/reader/index_check.h"
#include "dictionary/reader/record_stream.h"
#include "buffile/byte_vector.h"
#include "buffile/file_name.h"
#include "buffile/os_services.h"
#include "cli/argument_scan.h"
#include "cli/line_output.h"
#include "cli/messages.h"
#include "programs/dump/told_digits.h"
#include "wordlist/code_page.h"

namespace lexiform {

namespace {

constexpr char kProgram[] = "lexiform-dump";
constexpr char kOk[] = "ok";
// DICTIONARY - is standard input.
constexpr char kDictionaryIsOutput[] =
    "is also standard output, where its words would be written after its records; write "
    "them to another file";

enum class Mode { Words, Utf8Words, Records, Index, Check };
enum OptionId { kUtf8 = 1, kRecords, kIndex, kCheck, kEncoding, kHelpOption, kVersion };
constexpr OptionSpec kOptions[] = {
    {"utf8", 0, nullptr, "print the words in UTF-8, lines ended by LF", kUtf8},
    {"records", 0, nullptr, "offset, bytes and word of every record", kRecords},
    {"index", 0, nullptr, "the 26 x 26 index: row, column, offset and the word there", kIndex},
    {"check", 0, nullptr, "verify the records and the index; print ok or the first problem",
     kCheck},
    {"encoding", 0, "ENC",
     "words of --records and --index in ENC: utf-8 or cp437 (default: the locale's; cp437 "
     "unless it is UTF-8)",
     kEncoding},
    HelpOption(kHelpOption),
    VersionOption(kVersion),
};
constexpr HelpPage kHelp = {
    "[OPTION]... DICTIONARY",
    "Print the words of a LEXIFORM dictionary, one per line, in file order, the\n"
    "seed \"a\" first, as the compiler reads them (code page 437, CR LF): compiling\n"
    "the output gives the same dictionary again.\n",
    kOptions,
    "Exit status: 0 done (or ok), 1 damaged dictionary, 2 trouble (bad arguments,\n"
    "an unreadable file, a failed write).\n",
};

std::string HexBytes(const std::uint8_t* bytes, int count) {
  std::string out;
  char text[4];
  for (int i = 0; i < count; ++i) {
    std::snprintf(text, sizeof text, "%s%02X", i == 0 ? "" : " ", bytes[i]);
    out += text;
  }
  return out;
}

// The UTF-8 form of every code page 437 byte, worked out once: the dump
// writes it for every byte of every word, all MaxUtf8Length bytes at once.
struct Utf8Form {
  char Bytes[MaxUtf8Length];
  std::uint8_t Length;
};
const std::array<Utf8Form, 256>& Utf8Forms() {
  static const std::array<Utf8Form, 256> table = [] {
    std::array<Utf8Form, 256> out{};
    for (int byte = 0; byte < 256; ++byte) {
      std::string form;
      AppendUtf8(form, Cp437ToUnicode(static_cast<std::uint8_t>(byte)));
      std::memcpy(out[byte].Bytes, form.data(), form.size());
      out[byte].Length = static_cast<std::uint8_t>(form.size());
    }
    return out;
  }();
  return table;
}

static_assert(LineOutput::MaxRoomLine >= MaxWordLength * MaxUtf8Length);

// A word's room: the MaxWordLength bytes a ShownWord's bytes lie in, as
// two vectors (bytes 0 to 15 and 14 to 29), and which of the word's bytes
// are 0x80 or above.
struct WordVectors {
  static constexpr int kSecondAt = MaxWordLength - ByteVectorSize;
  static_assert(kSecondAt > 0 && kSecondAt < ByteVectorSize);
  // A word's length (at most MaxWordLength) is a shift the mask can take.
  static_assert(MaxWordLength < 32);

  explicit WordVectors(const std::uint8_t* bytes, std::uint8_t length)
      : First(byte_vector::Load(bytes)), Second(byte_vector::Load(bytes + kSecondAt)),
        NonAscii((byte_vector::HighBits(First) | byte_vector::HighBits(Second) << kSecondAt) &
                 ((std::uint32_t{1} << length) - 1)) {}
  // The room at `out`.
  void Put(char* out) const {
    auto* to = reinterpret_cast<std::uint8_t*>(out);
    byte_vector::Store(to, First);
    byte_vector::Store(to + kSecondAt, Second);
  }

  ByteVector First;
  ByteVector Second;
  std::uint32_t NonAscii;
};

// The word's bytes as they are, at `out`; returns the end.
char* PutWord(const std::uint8_t* bytes, std::uint8_t length, char* out) {
  WordVectors(bytes, length).Put(out);
  return out + length;
}

// The word in UTF-8 at `out`; returns the end. A word of ASCII bytes only
// is its own UTF-8 form.
char* PutUtf8Word(const std::array<Utf8Form, 256>& forms, const std::uint8_t* bytes,
                  std::uint8_t length, char* out) {
  const WordVectors word(bytes, length);
  if (word.NonAscii == 0) {
    word.Put(out);
    return out + length;
  }
  for (std::uint8_t i = 0; i < length; ++i) {
    const Utf8Form& form = forms[bytes[i]];
    std::memcpy(out, form.Bytes, MaxUtf8Length);
    out += form.Length;
  }
  return out;
}

std::string_view AsText(WordBytes word) {
  return {reinterpret_cast<const char*>(word.data()), word.size()};
}

class Dump {
 public:
  Dump(ProcessIo& io, ProgramMessages& messages, std::string_view name, Mode mode,
       TextEncoding encoding)
      : messages_(messages), name_(name), mode_(mode), encoding_(encoding),
        out_(io, mode == Mode::Words ? LineEnding::CrLf : LineEnding::Lf) {}
  int Execute();

 private:
  int Walk();
  template <Mode kMode>
  int WalkAs();
  int Check();
  int Damaged(const ReadOutcome& outcome);
  int RefuseDictionaryAsOutput();
  int Finish(int status) {
    return out_.Flush() ? status : messages_.OutputFailed(out_.Failure());
  }
  void PrintIndex(const std::map<std::uint32_t, WordString>& words);

  ProgramMessages& messages_;
  std::string name_;
  Mode mode_;
  TextEncoding encoding_;
  LineOutput out_;
  DictionaryFile file_;
};

int Dump::Damaged(const ReadOutcome& outcome) {
  if (outcome.Error != 0) {
    messages_.Error(name_, ReasonOf(outcome.Error));
    return Finish(ExitTrouble);
  }
  messages_.Error(name_, DescribeProblem(outcome.Problem));
  return Finish(ExitAnswerNo);
}

int Dump::Execute() {
  // - is standard input; a pipe or FIFO is read once, as it comes.
  ReadOutcome opened = file_.Open(
      FileNameString(name_ == std::string_view(StandardStreamOperand) ? StandardInputPath : name_).data());
  if (!opened.Ok()) return Damaged(opened);
  if (int refused = RefuseDictionaryAsOutput()) return refused;
  return mode_ == Mode::Check ? Check() : Walk();
}

// Words appended to the dictionary they come from would be read back as
// records, and the dictionary left with the text after it: standard
// output may not be the dictionary's file, known by the file whatever its
// name. Returns the exit status of a refusal, or 0.
int Dump::RefuseDictionaryAsOutput() {
  const OsFileServices& os = CurrentOsServices();
  FileIdentity dictionary;
  if (Status status = os.Identify(file_.Block()->Handle, &dictionary)) {
    messages_.Error(name_, ReasonOf(status));
    return Finish(ExitTrouble);
  }
  if (dictionary.Type != FileType::Regular) return 0;
  FileIdentity output;
  if (Status status = os.Identify(StandardOutputHandle, &output); status == EBADF) {
    return 0;
  } else if (status != 0) {
    messages_.Error(StandardOutputName, ReasonOf(status));
    return Finish(ExitTrouble);
  }
  if (!SameFile(dictionary, output)) return 0;
  messages_.Error(name_, kDictionaryIsOutput);
  return Finish(ExitTrouble);
}

int Dump::Check() {
  ReadOutcome outcome = CheckDictionary(file_);
  if (!outcome.Ok()) return Damaged(outcome);
  out_.Line(kOk);
  return Finish(ExitDone);
}

int Dump::Walk() {
  switch (mode_) {
    case Mode::Words: return WalkAs<Mode::Words>();
    case Mode::Utf8Words: return WalkAs<Mode::Utf8Words>();
    case Mode::Records: return WalkAs<Mode::Records>();
    case Mode::Index: return WalkAs<Mode::Index>();
    case Mode::Check: break;
  }
  return Check();
}

// The walk made once for each mode, so that the loop over millions of
// words has no choice of mode in it.
template <Mode kMode>
int Dump::WalkAs() {
  RecordStream stream(file_.Block());
  stream.Start(FirstRecordOffset, true);
  EntryStartCheck starts(file_.Index());
  // --index: the words of the records the entries name.
  std::map<std::uint32_t, WordString> named;
  ToldDigits told(file_.Index());
  const std::array<Utf8Form, 256>& utf8 = Utf8Forms();
  auto show = [&](std::span<const ShownWord> words) {
    for (const ShownWord& shown : words) {
      if constexpr (kMode == Mode::Words) {
        out_.EndLine(PutWord(shown.Bytes, shown.Length, out_.LineRoom()));
      } else if constexpr (kMode == Mode::Utf8Words) {
        out_.EndLine(PutUtf8Word(utf8, shown.Bytes, shown.Length, out_.LineRoom()));
      } else if constexpr (kMode == Mode::Records) {
        out_.Line(std::to_string(shown.Offset) + "  " +
                  HexBytes(shown.Record, shown.RecordLength) + "  " +
                  TextForUser(AsText(shown.Word()), encoding_));
      } else if constexpr (kMode == Mode::Index) {
        if (starts.Named(shown.Offset)) {
          named[shown.Offset].Assign(shown.Bytes, shown.Length);
        }
      }
    }
  };
  RecordStream::Step step;
  while ((step = stream.Next()) == RecordStream::Step::Record) {
    const DictionaryRecord& record = stream.Record();
    starts.Note(record.Offset);
    show(told.Take(record, stream.RecordBytes()));
    // Nothing more can reach a failed output.
    if (out_.Failure() != 0) return Finish(ExitTrouble);
  }
  // The words before a damaged record are shown, as they were read.
  show(told.Finish());
  if (out_.Failure() != 0) return Finish(ExitTrouble);
  if (step == RecordStream::Step::Failed) return Damaged(stream.Outcome());
  if (auto problem = starts.Finish()) {
    return Damaged(ReadOutcome::Damage(problem->Offset, problem->What));
  }
  if (mode_ == Mode::Index) PrintIndex(named);
  return Finish(ExitDone);
}

void Dump::PrintIndex(const std::map<std::uint32_t, WordString>& words) {
  for (int row = FirstIndexLetter; row <= LastIndexLetter; ++row) {
    for (int column = FirstIndexLetter; column <= LastIndexLetter; ++column) {
      std::uint32_t offset = file_.Index().Get(static_cast<std::uint8_t>(row),
                                               static_cast<std::uint8_t>(column));
      std::string line = std::string(1, static_cast<char>(row)) + " " +
                         static_cast<char>(column) + " " + std::to_string(offset);
      if (auto at = words.find(offset); at != words.end()) {
        // Appended, not " " + string: GCC 12 at -O3 warns (-Wrestrict) there.
        line.append(" ").append(TextForUser(at->second.View(), encoding_));
      }
      out_.Line(line);
    }
  }
}

}  // namespace

int RunDump(int argc, const char* const* argv, ProcessIo& io, TextEncoding encoding) {
  ProgramMessages messages(io, kProgram);
  ArgumentScanner scanner(argc, argv, kOptions);
  Mode mode = Mode::Words;
  bool modeGiven = false;
  std::string_view modeName;
  std::vector<std::string_view> operands;
  for (ScannedArgument arg = scanner.Next(); arg.What != ScannedArgument::Kind::End;
       arg = scanner.Next()) {
    if (arg.What == ScannedArgument::Kind::Error) return messages.UsageError(arg.Problem);
    if (arg.What == ScannedArgument::Kind::Operand) {
      operands.push_back(arg.Value);
      continue;
    }
    Mode chosen;
    std::string_view name;
    switch (arg.Id) {
      case kUtf8: chosen = Mode::Utf8Words; name = "--utf8"; break;
      case kRecords: chosen = Mode::Records; name = "--records"; break;
      case kIndex: chosen = Mode::Index; name = "--index"; break;
      case kCheck: chosen = Mode::Check; name = "--check"; break;
      case kEncoding:
        if (auto named = EncodingNamed(arg.Value)) {
          encoding = *named;
          continue;
        }
        return messages.UsageError("unknown encoding '" + std::string(arg.Value) +
                                   "' (utf-8 or cp437)");
      case kHelpOption: return messages.Help(kHelp);
      case kVersion: return messages.Version();
      default: continue;
    }
    if (modeGiven && chosen != mode) {
      return messages.UsageError("options '" + std::string(modeName) + "' and '" +
                                 std::string(name) + "' exclude each other");
    }
    mode = chosen;
    modeName = name;
    modeGiven = true;
  }
  if (operands.empty()) return messages.MissingOperand();
  if (operands.size() > 1) return messages.ExtraOperand(operands[1]);
  return Dump(io, messages, operands.front(), mode, encoding).Execute();
}

}  // namespace lexiform
