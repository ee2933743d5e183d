/*
 * Reads the arguments into SpellOptions, then fills the gaps from the environment.
 * ReadSpellOptions takes them one by one from a scanner driven by the kOptions table, whose ids
 * select the case to run; the first bad argument is reported and ends the reading. The dictionary
 * and the personal list are settled after the loop, once the mode and the explicit choices are
 * known.
 */
#include "programs/spell/spell_options.h"

#include <charconv>

#include "programs/support/argument_scan.h"

namespace lexiform {

namespace {

// Links a row of kOptions to its case in ReadSpellOptions. Rows may share an id, as the ignored
// options do; a new id needs both a row and a case.
enum OptionId {
  kDictionary = 1, kEncoding, kSuggest, kMost, kCheckAll, kList, kPipe, kIspellVersion,
  kPersonal, kShortWords, kIgnored, kIgnoredValue, kHelpOption, kVersionOption, kEmptyName,
};
// Options that have no long name have "" for it, which "--=VALUE" alone
// would name; the first entry takes that and refuses it.
constexpr OptionSpec kOptions[] = {
    {"", 0, true, kEmptyName},
    {"dictionary", 'd', true, kDictionary},
    {"encoding", 0, true, kEncoding},
    {"suggest", 0, false, kSuggest},
    {"max-suggestions", 0, true, kMost},
    {"check-all", 0, false, kCheckAll},
    {"list", 'l', false, kList},
    {"", 'a', false, kPipe},
    {"", 'v', false, kIspellVersion},
    {"personal", 'p', true, kPersonal},
    {"", 'W', true, kShortWords},
    // What editors pass to any ispell program: -m (affix guesses), -B and
    // -C (run-together words), -S (suggestion order); -T TYPE (the text's
    // formatter) and -w CHARS (more word characters).
    {"", 'm', false, kIgnored},
    {"", 'B', false, kIgnored},
    {"", 'C', false, kIgnored},
    {"", 'S', false, kIgnored},
    {"", 'T', true, kIgnoredValue},
    {"", 'w', true, kIgnoredValue},
    {"help", 0, false, kHelpOption},
    {"version", 0, false, kVersionOption},
};

// Begins and ends with a slash because DefaultPersonalList joins the parts without adding any.
constexpr char kDataDirectory[] = "/lexiform/";
constexpr char kPersonalName[] = "personal-words";
constexpr char kDefaultDataHome[] = "/.local/share";
// Inclusive: 1000 is taken, 1001 refused, and 0 passes.
constexpr std::size_t kMostSuggestionsAllowed = 1000;

// Decimal digits only, and the whole text must be used: "12x", "-1", "+5", " 5" and an empty text
// all fail, as does a number too large for size_t. value may be written even when the result is
// false, as for "12x".
bool Number(std::string_view text, std::size_t& value) {
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && ptr == end && !text.empty();
}

}  // namespace

// A relative or empty XDG_DATA_HOME is passed over in favour of HOME. With HOME=/home/u the result
// is /home/u/.local/share/lexiform/personal-words; with neither usable it is empty, and RunSpell
// then keeps no personal list.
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
  // modeGiven tells a mode the user chose from the default one. Repeating an option is fine, so -l
  // -l passes while -l -a is refused.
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
      // Files holds views, not copies, so the text of the operands must outlive options.
      options.Files.push_back(arg.Value);
      continue;
    }
    switch (arg.Id) {
      // Given more than once, the last -d wins.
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
        // The number is written straight into options before its range is checked, so after a
        // false return options must not be used.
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
      // Help and version skip setMode, so they override an earlier -l or -a without a conflict.
      // Returning at once leaves later arguments unread, wrong ones included, and needs no
      // dictionary.
      case kHelpOption: options.Mode = SpellMode::Help; return true;
      case kVersionOption: options.Mode = SpellMode::Version; return true;
    }
  }
  // The variable counts only when -d gave nothing. If it is set but empty, the dictionary stays
  // empty and is refused below.
  if (options.Dictionary.empty() && environment.Dictionary != nullptr) options.Dictionary = environment.Dictionary;
  // Has to come before the dictionary test, so that an editor can ask for the version with no
  // dictionary set.
  if (options.Mode == SpellMode::IspellVersion) return true;
  if (options.Dictionary.empty()) {
    messages.UsageError("no dictionary: give -d DICTIONARY or set LEXIFORM_DICTIONARY");
    return false;
  }
  // Other modes use a personal list only when -p names one.
  if (options.Mode == SpellMode::Pipe && options.Personal.empty()) {
    options.Personal = DefaultPersonalList(environment);
  }
  return true;
}

}  // namespace lexiform
