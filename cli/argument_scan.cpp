/*
 * Hands out the command line one argument per call of Next(), which passes long options to Long()
 * and clusters to Short(). They share the index next_, so an option that takes the following
 * argument as its value uses it up before Next() can see it. What remains of a cluster waits in
 * cluster_ and is finished before another argument is read.
 */
#include "cli/argument_scan.h"

#include <cstdio>

namespace lexiform {

namespace {

// "what -- 'x'", formatted rather than concatenated: GCC 12 at -O3 warns
// (-Wstringop-overflow) about the inlined concatenation of short strings.
std::string AboutLetter(const char* what, char letter) {
  char text[64];
  std::snprintf(text, sizeof text, "%s -- '%c'", what, letter);
  return text;
}

ScannedArgument Error(std::string problem) {
  ScannedArgument out;
  out.What = ScannedArgument::Kind::Error;
  out.Problem = std::move(problem);
  return out;
}

ScannedArgument Option(int id, std::string_view value = {}) {
  ScannedArgument out;
  out.What = ScannedArgument::Kind::Option;
  out.Id = id;
  out.Value = value;
  return out;
}

}  // namespace

ScannedArgument ArgumentScanner::Next() {
  if (!cluster_.empty()) return Short();
  while (next_ < argc_) {
    std::string_view arg = argv_[next_++];
    if (!operandsOnly_ && arg == "--") {
      operandsOnly_ = true;
      continue;
    }
    // The size test guards arg[1] below and makes an empty argument an operand.
    if (operandsOnly_ || arg.size() < 2 || arg[0] != '-') {
      ScannedArgument out;
      out.What = ScannedArgument::Kind::Operand;
      out.Value = arg;
      return out;
    }
    if (arg[1] == '-') return Long(arg.substr(2));
    cluster_ = arg.substr(1);
    return Short();
  }
  return {};
}

ScannedArgument ArgumentScanner::Long(std::string_view text) {
  // Without '=' the name is the whole text, so equal sizes mean no value was attached. "width="
  // has name size 5 against 6, which gives an empty value, not a missing one.
  std::string_view name = text.substr(0, text.find('='));
  for (const OptionSpec& option : options_) {
    if (name != option.Long) continue;
    if (name.size() < text.size()) {
      if (!option.TakesValue()) {
        return Error("option '--" + std::string(name) + "' doesn't allow an argument");
      }
      return Option(option.Id, text.substr(name.size() + 1));
    }
    if (!option.TakesValue()) return Option(option.Id);
    if (next_ >= argc_) return Error("option '--" + std::string(name) + "' requires an argument");
    // The next argument is the value whatever it looks like, even "--".
    return Option(option.Id, argv_[next_++]);
  }
  return Error("unrecognized option '--" + std::string(text) + "'");
}

ScannedArgument ArgumentScanner::Short() {
  char letter = cluster_[0];
  cluster_.remove_prefix(1);
  for (const OptionSpec& option : options_) {
    if (option.Short == 0 || option.Short != letter) continue;
    if (!option.TakesValue()) return Option(option.Id);
    // If n takes a value, "-qn5" gives q, then n with "5". Clearing cluster_ keeps the 5 from
    // being read as an option.
    if (!cluster_.empty()) {
      std::string_view value = cluster_;
      cluster_ = {};
      return Option(option.Id, value);
    }
    if (next_ >= argc_) {
      return Error(AboutLetter("option requires an argument", letter));
    }
    return Option(option.Id, argv_[next_++]);
  }
  // Drops the rest of the cluster, so the next call starts on a new argument.
  cluster_ = {};
  return Error(AboutLetter("invalid option", letter));
}

}  // namespace lexiform
