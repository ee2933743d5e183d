// The command line of a companion, read as GNU programs read theirs:
// options may stand anywhere before "--" ("--name", "--name=value" or
// "--name value" for an option that takes a value, "-x" and clusters such
// as "-qx"); "-" and every argument after "--" are operands.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace lexiform {

struct OptionSpec {
  const char* Long;  // without the leading "--"
  char Short;        // 0 for none
  bool TakesValue;
  int Id;
};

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
