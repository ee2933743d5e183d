/*
 * Checks how a table of options is laid out as help text: labels on the left, descriptions in one
 * column set two spaces after the widest label that fits. Each test passes an OptionSpec array to
 * OptionHelp and compares the whole block, covering wrapped text, an oversized label and an
 * unbreakable word.
 */
#include "cli/option_help.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace lexiform {
namespace {

TEST(OptionHelp, LabelsInTwoIndentsAndTextInOneColumn) {
  static constexpr OptionSpec kOptions[] = {
      {"verbose", 'v', nullptr, "say more", 1},
      {"from", 0, "CODE", "read CODE", 2},
  };
  EXPECT_EQ(OptionHelp(kOptions),
            "  -v, --verbose    say more\n"
            "      --from=CODE  read CODE\n");
}

// The text starts after 22 characters and its first 53 end at column 75; "(default:" would pass
// 79, so it moves to the next line, indented to the same column.
TEST(OptionHelp, LongTextIsWrappedAtSpacesWithinEightyColumns) {
  static constexpr OptionSpec kOptions[] = {
      {"encoding", 0, "ENC",
       "words of --records and --index in ENC: utf-8 or cp437 (default: the locale's; cp437 "
       "unless it is UTF-8)",
       1},
  };
  const std::string block = OptionHelp(kOptions);
  EXPECT_EQ(block,
            "      --encoding=ENC  words of --records and --index in ENC: utf-8 or cp437\n"
            "                      (default: the locale's; cp437 unless it is UTF-8)\n");
  std::istringstream lines(block);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

// The 41-character label does not widen the column for the other options.
TEST(OptionHelp, ALabelTooLongForTheColumnHasItsTextOnTheNextLine) {
  static constexpr OptionSpec kOptions[] = {
      {"a-very-long-option-name", 0, "SOMETHING", "what it does", 1},
      {"short", 's', nullptr, "short one", 2},
  };
  EXPECT_EQ(OptionHelp(kOptions),
            "      --a-very-long-option-name=SOMETHING\n"
            "                              what it does\n"
            "  -s, --short                 short one\n");
}

// With no space to break at, the line runs past 79 rather than splitting the word.
TEST(OptionHelp, AWordLongerThanTheRoomStandsWhole) {
  const std::string word(100, 'x');
  const OptionSpec options[] = {{"x", 0, nullptr, word.c_str(), 1}};
  EXPECT_EQ(OptionHelp(options), "      --x  " + word + "\n");
}

}  // namespace
}  // namespace lexiform
