#include "programs/lookup/run_lookup.h"

#include <string>
#include <string_view>
#include <vector>

#include "buffile/word_string.h"
#include "dictionary/reader/dictionary_file.h"
#include "dictionary/reader/dictionary_reader.h"
#include "dictionary/reader/word_lookup.h"
#include "wordlist/lower_case.h"
#include "programs/support/line_output.h"

namespace lexiform {

namespace {

constexpr char kUsage[] = "USAGE:  lexiform-lookup [--scan] dictionary_file word...";
constexpr const char* kHelp[] = {
    "Looks each word up in a LEXIFORM dictionary and prints it with found or not found.",
    "Words are compared as the spelling checker compares them: A to Z lower-cased,",
    "through the index entry of their first two letters.",
    "  --scan  searches every record instead of going through the index",
    "  --help  this text",
    "Exit status: 0 all found, 1 some not found, 2 bad arguments or dictionary.",
};
constexpr char kBadDictionary[] = "Bad dictionary at ";
constexpr char kFound[] = " found";
constexpr char kNotFound[] = " not found";

struct Arguments {
  bool Scan = false;
  bool Help = false;
  std::string Name;
  std::vector<std::string_view> Words;
  bool Valid = false;
};

Arguments Parse(int argc, const char* const* argv) {
  Arguments args;
  bool named = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (!named && arg == "--scan") {
      args.Scan = true;
    } else if (!named && arg == "--help") {
      args.Help = true;
      args.Valid = true;
      return args;
    } else if (!named && arg.starts_with("--")) {
      return args;
    } else if (!named) {
      args.Name = arg;
      named = true;
    } else {
      args.Words.push_back(arg);
    }
  }
  args.Valid = named && !args.Words.empty();
  return args;
}

// The word as the spelling checker holds it: A to Z lower-cased. Words
// too long for a WordString can be in no dictionary, and stay as given.
std::string Lowered(std::string_view word) {
  if (word.size() > WordStringCapacity) return std::string(word);
  WordString lowered;
  lowered.Assign(word);
  LowerCaseAscii(lowered);
  return std::string(lowered.View());
}

}  // namespace

int RunLookup(int argc, const char* const* argv, ProgramIo& io) {
  Arguments args = Parse(argc, argv);
  LineOutput out(io);
  auto finish = [&out](int status) { return out.Flush() ? status : LookupExitTrouble; };
  if (!args.Valid) {
    out.Line(kUsage);
    return finish(LookupExitTrouble);
  }
  if (args.Help) {
    out.Line(kUsage);
    for (const char* line : kHelp) out.Line(line);
    return finish(LookupExitAllFound);
  }

  std::vector<std::uint8_t> file;
  LoadResult load = LoadWholeFile(args.Name, file);
  if (load.FailedAt != LoadStep::Done) {
    out.Line((load.FailedAt == LoadStep::Open ? "Could not open " : "Could not read ") +
             args.Name);
    return finish(LookupExitTrouble);
  }
  Dictionary dictionary;
  if (auto problem = ReadDictionary(file, dictionary)) {
    out.Line(kBadDictionary + DescribeProblem(*problem));
    return finish(LookupExitTrouble);
  }

  bool allFound = true;
  for (std::string_view word : args.Words) {
    std::string lowered = Lowered(word);
    bool found = args.Scan ? FindByScan(dictionary, lowered)
                           : FindThroughIndex(dictionary, lowered);
    allFound = allFound && found;
    out.Line(std::string(word) + (found ? kFound : kNotFound));
  }
  return finish(allFound ? LookupExitAllFound : LookupExitSomeMissing);
}

}  // namespace lexiform
