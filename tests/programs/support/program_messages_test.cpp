/*
 * Runs ProgramMessages against a fake program IO that gathers standard output and standard error
 * as strings, so each test can compare the exact text, the stream it went to and the exit code
 * returned. Each test makes its own fake, since the gathered text builds up from one message to
 * the next.
 */
#include "programs/support/program_messages.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "lexiform_version.h"
#include "tests/support/fake_program_io.h"

namespace lexiform {
namespace {

TEST(ProgramMessagesTest, ErrorsGoToStandardErrorInTheCommonForm) {
  testing::FakeProgramIo io;
  ProgramMessages messages(io, "lexiform-x");
  messages.Error("words.txt", ReasonOf(ENOENT));
  messages.Error("no dictionary given");
  EXPECT_EQ(io.Err,
            "lexiform-x: words.txt: No such file or directory\n"
            "lexiform-x: no dictionary given\n");
  EXPECT_EQ(io.Out, "");
}

TEST(ProgramMessagesTest, UsageErrorPointsToHelpAndGivesTrouble) {
  testing::FakeProgramIo io;
  ProgramMessages messages(io, "lexiform-x");
  EXPECT_EQ(messages.UsageError("unknown option '--frob'"), ExitTrouble);
  EXPECT_EQ(io.Err,
            "lexiform-x: unknown option '--frob'\n"
            "Try 'lexiform-x --help' for more information.\n");
}

TEST(ProgramMessagesTest, VersionAndHelpOnStandardOutputAndTheirFailure) {
  testing::FakeProgramIo io;
  ProgramMessages messages(io, "lexiform-x");
  EXPECT_EQ(messages.Version(), ExitDone);
  EXPECT_EQ(io.Out, std::string("lexiform-x (LEXIFORM) ") + LexiformVersion + "\n");
  // Set only after the version line has been checked, so that Help is the call that meets the full
  // device. The failure must show in the exit code and on standard error, as standard output can
  // no longer carry it.
  io.FailOutFrom(1, ENOSPC);
  EXPECT_EQ(messages.Help("usage\n"), ExitTrouble);
  EXPECT_EQ(io.Err, "lexiform-x: standard output: No space left on device\n");
}

}  // namespace
}  // namespace lexiform
