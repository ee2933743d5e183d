#include "programs/dump/run_dump.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/reader/dictionary_file.h"
#include "dictionary/reader/dictionary_reader.h"
#include "dictionary/reader/index_check.h"
#include "programs/support/line_output.h"

namespace lexiform {

namespace {

constexpr char kUsage[] =
    "USAGE:  lexiform-dump [--index | --records | --check] dictionary_file";
constexpr const char* kHelp[] = {
    "Prints the words of a LEXIFORM dictionary, one per line, in file order.",
    "  --records  offset, bytes and word of every record",
    "  --index    the 26 x 26 index: row, column, offset and the word there",
    "  --check    verifies the records and the index; prints ok or the first problem",
    "  --help     this text",
    "Exit status: 0 done, 1 damaged dictionary, 2 bad arguments or unreadable file.",
};
constexpr char kBadDictionary[] = "Bad dictionary at ";
constexpr char kOk[] = "ok";

enum class Mode { Words, Records, Index, Check, Help };

struct Arguments {
  Mode Chosen = Mode::Words;
  std::string Name;
  bool Valid = false;
};

Arguments Parse(int argc, const char* const* argv) {
  Arguments args;
  bool modeGiven = false;
  int names = 0;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    Mode mode;
    if (arg == "--records") {
      mode = Mode::Records;
    } else if (arg == "--index") {
      mode = Mode::Index;
    } else if (arg == "--check") {
      mode = Mode::Check;
    } else if (arg == "--help") {
      args.Chosen = Mode::Help;
      args.Valid = true;
      return args;
    } else if (arg.starts_with("--")) {
      return args;
    } else {
      args.Name = arg;
      ++names;
      continue;
    }
    if (modeGiven) return args;
    modeGiven = true;
    args.Chosen = mode;
  }
  args.Valid = names == 1;
  return args;
}

std::string HexBytes(std::span<const std::uint8_t> bytes) {
  std::string out;
  char text[4];
  for (std::uint8_t b : bytes) {
    std::snprintf(text, sizeof text, "%s%02X", out.empty() ? "" : " ", b);
    out += text;
  }
  return out;
}

class Dump {
 public:
  Dump(ProgramIo& io, Arguments args) : out_(io), args_(std::move(args)) {}
  int Execute();

 private:
  int Finish(int status) { return out_.Flush() ? status : DumpExitTrouble; }
  void Words();
  void Records();
  void Index();

  LineOutput out_;
  Arguments args_;
  std::vector<std::uint8_t> file_;
  Dictionary dictionary_;
};

int Dump::Execute() {
  if (args_.Chosen == Mode::Help) {
    out_.Line(kUsage);
    for (const char* line : kHelp) out_.Line(line);
    return Finish(DumpExitOk);
  }
  LoadResult load = LoadWholeFile(args_.Name, file_);
  if (load.FailedAt != LoadStep::Done) {
    out_.Line((load.FailedAt == LoadStep::Open ? "Could not open " : "Could not read ") +
              args_.Name);
    return Finish(DumpExitTrouble);
  }
  auto problem = ReadDictionary(file_, dictionary_);
  switch (args_.Chosen) {
    case Mode::Words: Words(); break;
    case Mode::Records: Records(); break;
    case Mode::Index: if (!problem) Index(); break;
    case Mode::Check:
      if (!problem) problem = CheckIndex(dictionary_);
      out_.Line(problem ? DescribeProblem(*problem) : kOk);
      return Finish(problem ? DumpExitDamaged : DumpExitOk);
    case Mode::Help: break;
  }
  if (problem) {
    out_.Line(kBadDictionary + DescribeProblem(*problem));
    return Finish(DumpExitDamaged);
  }
  return Finish(DumpExitOk);
}

void Dump::Words() {
  const auto& records = dictionary_.Records;
  for (std::size_t i = 0; i < records.size(); ++i) {
    // The seed is the compiler's own, not a word of the list.
    if (i == 0 && records[i].Length == 1 && records[i].Word.View() == "a") continue;
    out_.Line(records[i].Word.View());
  }
}

void Dump::Records() {
  for (const DictionaryRecord& record : dictionary_.Records) {
    std::span<const std::uint8_t> bytes(file_.data() + record.Offset, record.Length);
    out_.Line(std::to_string(record.Offset) + "  " + HexBytes(bytes) + "  " +
              std::string(record.Word.View()));
  }
}

void Dump::Index() {
  for (int row = FirstIndexLetter; row <= LastIndexLetter; ++row) {
    for (int column = FirstIndexLetter; column <= LastIndexLetter; ++column) {
      std::uint32_t offset = dictionary_.Index.Get(static_cast<std::uint8_t>(row),
                                                   static_cast<std::uint8_t>(column));
      std::string line = std::string(1, static_cast<char>(row)) + " " +
                         static_cast<char>(column) + " " + std::to_string(offset);
      if (auto at = dictionary_.RecordAt(offset)) {
        // Appended, not " " + string: GCC 12 at -O3 warns (-Wrestrict) there.
        line.append(" ").append(dictionary_.Records[*at].Word.View());
      }
      out_.Line(line);
    }
  }
}

}  // namespace

int RunDump(int argc, const char* const* argv, ProgramIo& io) {
  Arguments args = Parse(argc, argv);
  if (!args.Valid) {
    LineOutput out(io);
    out.Line(kUsage);
    out.Flush();
    return DumpExitTrouble;
  }
  return Dump(io, std::move(args)).Execute();
}

}  // namespace lexiform
