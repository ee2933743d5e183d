#include "programs/spell/spell_options.h"

#include <charconv>

#include "cli/argument_scan.h"

namespace lexiform {

namespace {

enum OptionId {
  kDictionary = 1, kEncoding, kSuggest, kMost, kCheckAll, kList, kPipe, kIspellVersion,
  kPersonal, kShortWords, kIgnored, kIgnoredValue, kHelpOption, kVersionOption, kEmptyName,
};
// Options that have no long name have "" for it, which "--=VALUE" alone
// would name; the first entry takes that and refuses it. Options without a
// help text are the ones editors pass to any ispell program, taken and
// ignored: -m (affix guesses), -B and -C (run-together words), -S
// (suggestion order), -T TYPE (the text's formatter), -w CHARS (more word
// characters).
constexpr OptionSpec kOptions[] = {
    {"", 0, "VALUE", nullptr, kEmptyName},
    {"dictionary", 'd', "DICT", "the dictionary (default: $LEXIFORM_DICTIONARY)", kDictionary},
    {"list", 'l', nullptr, "print only the misspelled words, one per line", kList},
    {"", 'a', nullptr, "speak the ispell pipe protocol (for editors)", kPipe},
    {"suggest", 0, nullptr, "append \" -> \" and suggestions to each line", kSuggest},
    {"max-suggestions", 0, "N", "at most N suggestions (default 10)", kMost},
    {"check-all", 0, nullptr, "also check words with digits, URLs and e-mail addresses",
     kCheckAll},
    {"personal", 'p', "FILE",
     "a personal word list (UTF-8, one word a line); in pipe mode "
     "$XDG_DATA_HOME/lexiform/personal-words unless given",
     kPersonal},
    {"", 'W', "N", "accept every word of N characters or fewer", kShortWords},
    {"encoding", 0, "ENC",
     "the text is in ENC: utf-8 or cp437 (default: the locale's; cp437 unless it is UTF-8)",
     kEncoding},
    {"", 'v', nullptr, "print the ispell version line and exit (-vv as well)", kIspellVersion},
    {"", 'm', nullptr, nullptr, kIgnored},
    {"", 'B', nullptr, nullptr, kIgnored},
    {"", 'C', nullptr, nullptr, kIgnored},
    {"", 'S', nullptr, nullptr, kIgnored},
    {"", 'T', "TYPE", nullptr, kIgnoredValue},
    {"", 'w', "CHARS", nullptr, kIgnoredValue},
    HelpOption(kHelpOption),
    VersionOption(kVersionOption),
};

constexpr char kDataDirectory[] = "/lexiform/";
constexpr char kPersonalName[] = "personal-words";
constexpr char kDefaultDataHome[] = "/.local/share";
constexpr std::size_t kMostSuggestionsAllowed = 1000;

bool Number(std::string_view text, std::size_t& value) {
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && ptr == end && !text.empty();
}

}  // namespace

std::span<const OptionSpec> SpellOptionTable() { return kOptions; }

std::string DefaultPersonalList(const SpellEnvironment& environment) {
  std::string base;
  if (environment.DataHome != nullptr && environment.DataHome[0] == '/') {
    base = environment.DataHome;
  } else if (environment.Home != nullptr && environment.Home[0] != '\0') {
    base = std::string(environment.Home) + kDefaultDataHome;
  } else {
    return {};
  }
  return base + kDataDirectory + kPersonalName;
}

bool ReadSpellOptions(int argc, const char* const* argv, const SpellEnvironment& environment,
                      ProgramMessages& messages, SpellOptions& options) {
  ArgumentScanner scanner(argc, argv, kOptions);
  bool modeGiven = false;
  const auto setMode = [&](SpellMode mode) {
    if (modeGiven && options.Mode != mode) {
      messages.UsageError("-l, -a and -v cannot be combined");
      return false;
    }
    options.Mode = mode;
    modeGiven = true;
    return true;
  };
  for (ScannedArgument arg = scanner.Next(); arg.What != ScannedArgument::Kind::End; arg = scanner.Next()) {
    if (arg.What == ScannedArgument::Kind::Error) {
      messages.UsageError(arg.Problem);
      return false;
    }
    if (arg.What == ScannedArgument::Kind::Operand) {
      options.Files.push_back(arg.Value);
      continue;
    }
    switch (arg.Id) {
      case kDictionary: options.Dictionary = arg.Value; break;
      case kEncoding:
        if (auto named = EncodingNamed(arg.Value)) {
          options.Encoding = *named;
        } else {
          messages.UsageError("unknown encoding '" + std::string(arg.Value) + "' (utf-8 or cp437)");
          return false;
        }
        break;
      case kSuggest: options.Suggest = true; break;
      case kMost:
        if (!Number(arg.Value, options.MostSuggestions) || options.MostSuggestions > kMostSuggestionsAllowed) {
          messages.UsageError("invalid number of suggestions '" + std::string(arg.Value) + "'");
          return false;
        }
        break;
      case kCheckAll: options.CheckAll = true; break;
      case kList:
        if (!setMode(SpellMode::List)) return false;
        break;
      case kPipe:
        if (!setMode(SpellMode::Pipe)) return false;
        break;
      case kIspellVersion:
        // -v and -vv alike print the version line.
        if (options.Mode != SpellMode::IspellVersion && !setMode(SpellMode::IspellVersion)) return false;
        break;
      case kPersonal: options.Personal = arg.Value; break;
      case kShortWords:
        if (!Number(arg.Value, options.AlwaysAcceptedLength)) {
          messages.UsageError("invalid word length '" + std::string(arg.Value) + "'");
          return false;
        }
        break;
      case kEmptyName:
        messages.UsageError("unrecognized option '--=" + std::string(arg.Value) + "'");
        return false;
      case kIgnored:
      case kIgnoredValue: break;
      case kHelpOption: options.Mode = SpellMode::Help; return true;
      case kVersionOption: options.Mode = SpellMode::Version; return true;
    }
  }
  if (options.Dictionary.empty() && environment.Dictionary != nullptr) options.Dictionary = environment.Dictionary;
  if (options.Mode == SpellMode::IspellVersion) return true;
  if (options.Dictionary.empty()) {
    messages.UsageError("no dictionary: give -d DICTIONARY or set LEXIFORM_DICTIONARY");
    return false;
  }
  if (options.Mode == SpellMode::Pipe && options.Personal.empty()) {
    options.Personal = DefaultPersonalList(environment);
  }
  return true;
}

}  // namespace lexiform
