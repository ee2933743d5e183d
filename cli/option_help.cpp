#include "cli/option_help.h"

#include <algorithm>
#include <string_view>

namespace lexiform {

namespace {

// Where the labels start: a short option at 2, a long-only one at 6, so
// that every "--" stands in one column.
constexpr char kShortIndent[] = "  ";
constexpr char kLongIndent[] = "      ";
// The help text starts this far after the longest label, and never further
// than kMostHelpColumn; a longer label has its text on the next line.
constexpr std::size_t kLabelGap = 2;
constexpr std::size_t kMostHelpColumn = 30;
constexpr std::size_t kLineWidth = 79;

// "-x, --long=VALUE", "--long=VALUE" or, for an option with a short name
// alone, "-x VALUE".
std::string Label(const OptionSpec& option) {
  std::string label;
  const bool hasLong = option.Long != nullptr && option.Long[0] != '\0';
  if (option.Short != 0) {
    label.append(kShortIndent).append("-").push_back(option.Short);
    if (!hasLong) {
      if (option.TakesValue()) label.append(" ").append(option.ValueName);
      return label;
    }
    label.append(", ");
  } else {
    label.append(kLongIndent);
  }
  label.append("--").append(option.Long);
  if (option.TakesValue()) label.append("=").append(option.ValueName);
  return label;
}

// An option without a help text is taken but not listed: the page's own
// text says what it is for.
bool Listed(const OptionSpec& option) { return option.Help != nullptr; }

// `text` wrapped at spaces into lines of at most kLineWidth, each after
// `column` spaces but the first, which continues `line`.
void AppendWrapped(std::string& out, std::string line, std::string_view text,
                   std::size_t column) {
  bool first = true;
  while (!text.empty()) {
    std::size_t room = kLineWidth > column ? kLineWidth - column : 1;
    std::size_t take = text.size();
    if (take > room) {
      std::size_t space = text.rfind(' ', room);
      take = space == std::string_view::npos || space == 0 ? text.find(' ') : space;
      if (take == std::string_view::npos) take = text.size();
    }
    if (!first) line.assign(column, ' ');
    line.resize(std::max(line.size(), column), ' ');
    out.append(line).append(text.substr(0, take)).append("\n");
    text.remove_prefix(take);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    first = false;
  }
  if (first) out.append(line).append("\n");
}

}  // namespace

std::string OptionHelp(std::span<const OptionSpec> options) {
  std::size_t column = 0;
  for (const OptionSpec& option : options) {
    if (!Listed(option)) continue;
    column = std::max(column, std::min(Label(option).size() + kLabelGap, kMostHelpColumn));
  }
  std::string out;
  for (const OptionSpec& option : options) {
    if (!Listed(option)) continue;
    std::string label = Label(option);
    if (label.size() + kLabelGap > column) {
      out.append(label).append("\n");
      label.clear();
    }
    AppendWrapped(out, label, option.Help, column);
  }
  return out;
}

}  // namespace lexiform
