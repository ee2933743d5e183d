// The command line of lexiform-spell, read into what a run needs. The
// options an editor passes to an ispell program are taken here too: some
// are obeyed (-d, -p, -W), the others accepted and ignored, as the manual
// page says.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "programs/support/program_messages.h"
#include "programs/support/user_text.h"
#include "speller/speller.h"

namespace lexiform {

enum class SpellMode { Lines, List, Pipe, IspellVersion, Help, Version };

struct SpellOptions {
  SpellMode Mode = SpellMode::Lines;
  std::string Dictionary;  // empty: none given
  TextEncoding Encoding = TextEncoding::Utf8;
  bool Suggest = false;
  std::size_t MostSuggestions = DefaultSuggestions;
  bool CheckAll = false;
  std::size_t AlwaysAcceptedLength = 0;  // -W N: words of N characters or fewer are accepted
  std::string Personal;                  // -p FILE; empty: none given
  std::vector<std::string_view> Files;
};

// What the process's environment says: the dictionary and where the
// user's data goes (null where a variable is not set).
struct SpellEnvironment {
  const char* Dictionary = nullptr;   // LEXIFORM_DICTIONARY
  const char* DataHome = nullptr;     // XDG_DATA_HOME
  const char* Home = nullptr;         // HOME
};

// Reads the command line into `options`; false after a usage error, which
// `messages` has reported (the exit status is then ExitTrouble).
bool ReadSpellOptions(int argc, const char* const* argv, const SpellEnvironment& environment,
                      ProgramMessages& messages, SpellOptions& options);

// The personal word list of pipe mode when -p names none.
std::string DefaultPersonalList(const SpellEnvironment& environment);

}  // namespace lexiform
