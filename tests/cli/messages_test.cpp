/*
 * Pins the exact text, stream and exit status of the messages a program prints under its own name.
 * ProgramMessages writes to a FakeProcessIo, and the tests compare what gathered in Err and Out
 * with whole strings, so a changed space or word fails. The fake keeps adding to both strings, so
 * a test that wants only later output clears them first. The help page is built as a string by
 * HelpText and needs no process.
 */
#include "cli/messages.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "lexiform_version.h"
#include "tests/support/fake_process_io.h"

namespace lexiform {
namespace {

TEST(ProgramMessagesTest, ErrorsGoToStandardErrorInTheCommonForm) {
  testing::FakeProcessIo io;
  ProgramMessages messages(io, "lexiform-x");
  messages.Error("words.txt", ReasonOf(ENOENT));
  messages.Error("no dictionary given");
  EXPECT_EQ(io.Err,
            "lexiform-x: words.txt: No such file or directory\n"
            "lexiform-x: no dictionary given\n");
  EXPECT_EQ(io.Out, "");
}

// The status comes back as the return value, so a caller can report the error and leave with it in
// one step.
TEST(ProgramMessagesTest, UsageErrorPointsToHelpAndGivesTrouble) {
  testing::FakeProcessIo io;
  ProgramMessages messages(io, "lexiform-x");
  EXPECT_EQ(messages.UsageError("unknown option '--frob'"), ExitTrouble);
  EXPECT_EQ(io.Err,
            "lexiform-x: unknown option '--frob'\n"
            "Try 'lexiform-x --help' for more information.\n");
}

TEST(ProgramMessagesTest, OperandCountsInOneWording) {
  testing::FakeProcessIo io;
  ProgramMessages messages(io, "lexiform-x");
  EXPECT_EQ(messages.MissingOperand(), ExitTrouble);
  EXPECT_EQ(messages.ExtraOperand("b"), ExitTrouble);
  EXPECT_EQ(io.Err,
            "lexiform-x: missing operand\n"
            "Try 'lexiform-x --help' for more information.\n"
            "lexiform-x: extra operand 'b'\n"
            "Try 'lexiform-x --help' for more information.\n");
}

// EPIPE means the reader has gone away, which is no fault worth a message; it gets a status of its
// own so that the end of the program can tell it from trouble.
TEST(ProgramMessagesTest, FailedOutputIsAWriteErrorButAClosedPipeIsQuiet) {
  testing::FakeProcessIo io;
  ProgramMessages messages(io, "lexiform-x");
  EXPECT_EQ(messages.OutputFailed(EIO), ExitTrouble);
  EXPECT_EQ(io.Err, "lexiform-x: write error: Input/output error\n");
  io.Err.clear();
  EXPECT_EQ(messages.OutputFailed(EPIPE), ExitClosedPipe);
  // Makes the first output write fail, so Version meets the closed pipe itself and must follow the
  // same rule.
  io.FailOutFrom(1, EPIPE);
  EXPECT_EQ(messages.Version(), ExitClosedPipe);
  EXPECT_EQ(io.Err, "");
}

// The usage line, the text about the program, the options and the closing text follow one another,
// with an empty line on either side of the options.
TEST(ProgramMessagesTest, HelpPageIsUsageAboutOptionsAndAfter) {
  static constexpr OptionSpec kOptions[] = {
      {"quiet", 'q', nullptr, "say less", 1}, HelpOption(2), VersionOption(3)};
  const HelpPage page = {"[OPTION]... FILE", "Do it to FILE.\n", kOptions, "Exit status: 0.\n"};
  EXPECT_EQ(HelpText("lexiform-x", page),
            "Usage: lexiform-x [OPTION]... FILE\n"
            "Do it to FILE.\n"
            "\n"
            "  -q, --quiet    say less\n"
            "      --help     display this help and exit\n"
            "      --version  output version information and exit\n"
            "\n"
            "Exit status: 0.\n");
}

TEST(ProgramMessagesTest, VersionAndHelpOnStandardOutputAndTheirFailure) {
  testing::FakeProcessIo io;
  ProgramMessages messages(io, "lexiform-x");
  EXPECT_EQ(messages.Version(), ExitDone);
  EXPECT_EQ(io.Out, std::string("lexiform-x (LEXIFORM) ") + LexiformVersion + "\n");
  // Version has already written once; counting from 1 covers every later write too, so Help fails.
  io.FailOutFrom(1, ENOSPC);
  EXPECT_EQ(messages.Help("usage\n"), ExitTrouble);
  EXPECT_EQ(io.Err, "lexiform-x: write error: No space left on device\n");
}

}  // namespace
}  // namespace lexiform
