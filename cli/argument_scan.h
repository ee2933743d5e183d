// The command line of a program, read as GNU programs read theirs:
// options may stand anywhere before "--" ("--name", "--name=value" or
// "--name value" for an option that takes a value, "-x" and clusters such
// as "-qx"); "-" and every argument after "--" are operands.
//
// Each program describes its options in one table of OptionSpec; the same
// table gives --help its option block (option_help.h), so an option and
// its help cannot drift apart.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace lexiform {

struct OptionSpec {
  const char* Long;              // without the leading "--"; "" for none
  char Short;                    // 0 for none
  const char* ValueName;         // the value's name in --help ("N"); nullptr: takes none
  const char* Help;              // one sentence, no end stop; wrapped by --help;
                                 // nullptr: taken, but not listed
  int Id;

  bool TakesValue() const { return ValueName != nullptr; }
};

inline constexpr char HelpOptionText[] = "display this help and exit";
inline constexpr char VersionOptionText[] = "output version information and exit";

// The two options every program has, worded alike everywhere.
constexpr OptionSpec HelpOption(int id) { return {"help", 0, nullptr, HelpOptionText, id}; }
constexpr OptionSpec VersionOption(int id) {
  return {"version", 0, nullptr, VersionOptionText, id};
}

struct ScannedArgument {
  enum class Kind { Option, Operand, Error, End } What = Kind::End;
  int Id = 0;              // the option's
  std::string_view Value;  // the option's value, or the operand
  std::string Problem;     // for Error: what to say before the hint to --help
};

class ArgumentScanner {
 public:
  ArgumentScanner(int argc, const char* const* argv, std::span<const OptionSpec> options)
      : argc_(argc), argv_(argv), options_(options) {}

  ScannedArgument Next();

 private:
  ScannedArgument Long(std::string_view text);
  ScannedArgument Short();

  int argc_;
  const char* const* argv_;
  std::span<const OptionSpec> options_;
  int next_ = 1;
  bool operandsOnly_ = false;
  std::string_view cluster_;  // short options still to take
};

}  // namespace lexiform
