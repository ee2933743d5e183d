// The start and the end every program's main goes through, on the fake
// process: closed standard descriptors put on /dev/null, the two signals
// ignored, exceptions reported with the program's statuses, and a closed
// pipe ending the process by SIGPIPE.
#include "cli/program_start.h"

#include <gtest/gtest.h>

#include <csignal>
#include <new>
#include <stdexcept>
#include <vector>

#include "tests/support/fake_process_io.h"

namespace lexiform {
namespace {

using testing::FakeProcessIo;

constexpr ProgramTraits kProgram = CompanionProgram("lexiform-x");
// The two statuses are the one for exhausted memory and the one for any other exception. They
// differ here, whereas kProgram gives ExitTrouble for both.
constexpr ProgramTraits kCompiler = {"lexiform", ExitNoMemory, ExitFatal};

int Succeeds(int, const char* const*, ProcessIo& io) {
  io.WriteOut("out", 3);
  return ExitDone;
}
int RunsOutOfMemory(int, const char* const*, ProcessIo&) { throw std::bad_alloc(); }
int Throws(int, const char* const*, ProcessIo&) { throw std::runtime_error("it broke"); }
// An int is no std::exception and has no what(), so the report has to fall back on a fixed text.
int ThrowsAnything(int, const char* const*, ProcessIo&) { throw 7; }
int MeetsAClosedPipe(int, const char* const*, ProcessIo&) { return ExitClosedPipe; }

int StartAndRun(FakeProcessIo& io, const ProgramTraits& traits, ProgramRun run) {
  const char* argv[] = {traits.Name, nullptr};
  return RunProgram(1, argv, io, traits, run);
}

// Opening a file takes the lowest free descriptor, so going upwards puts each open on the
// descriptor that was missing: with 0 and 2 closed, the first open gives 0 and the next 2.
TEST(ProgramStart, ClosedStandardDescriptorsAreOpenedOnDevNullInOrder) {
  const std::vector<std::set<int>> closed = {{}, {0}, {1}, {2}, {0, 2}, {0, 1, 2}};
  for (const std::set<int>& c : closed) {
    FakeProcessIo io;
    io.Closed = c;
    EXPECT_EQ(StartAndRun(io, kProgram, Succeeds), ExitDone);
    // A std::set iterates in ascending order, so this checks the order of the opens as well as
    // their number.
    EXPECT_EQ(io.OpenedOnNull, std::vector<int>(c.begin(), c.end()));
    EXPECT_TRUE(io.Closed.empty());
    EXPECT_EQ(io.Out, "out") << "the run comes after the start-up";
  }
}

// Running on with a standard descriptor closed could let a file opened later take its number and
// receive the program's output, so the run is never entered.
TEST(ProgramStart, ADescriptorThatCannotBeOpenedStopsTheProgramBeforeItRuns) {
  FakeProcessIo io;
  io.Closed = {1};
  io.NullError = EMFILE;
  EXPECT_EQ(StartProcess(io), EMFILE);
  EXPECT_EQ(StartAndRun(io, kProgram, Succeeds), ExitTrouble);
  EXPECT_EQ(io.Out, "");
}

// By default either signal kills the process. Ignored, they leave the write to fail with EPIPE or
// EFBIG, which the program can report.
TEST(ProgramStart, ClosedPipesAndFileSizeLimitsBecomeWriteErrors) {
  FakeProcessIo io;
  EXPECT_EQ(StartAndRun(io, kProgram, Succeeds), ExitDone);
  EXPECT_EQ(io.Ignored, (std::set<int>{SIGPIPE, SIGXFSZ}));
  EXPECT_EQ(io.EndedBy, 0);
}

TEST(ProgramStart, NoExceptionLeavesTheProgram) {
  struct Case {
    ProgramRun Run;
    const ProgramTraits* Traits;
    int Exit;
    const char* Err;
  };
  const Case cases[] = {
      {RunsOutOfMemory, &kProgram, ExitTrouble, "lexiform-x: memory exhausted\n"},
      {Throws, &kProgram, ExitTrouble, "lexiform-x: it broke\n"},
      {ThrowsAnything, &kProgram, ExitTrouble, "lexiform-x: unexpected failure\n"},
      {RunsOutOfMemory, &kCompiler, ExitNoMemory, "lexiform: memory exhausted\n"},
      {Throws, &kCompiler, ExitFatal, "lexiform: it broke\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Err);
    FakeProcessIo io;
    EXPECT_EQ(StartAndRun(io, *c.Traits, c.Run), c.Exit);
    EXPECT_EQ(io.Err, c.Err);
  }
}

// The fake only notes the signal, so RunProgram goes on to return its status and both can be
// checked.
TEST(ProgramStart, AClosedPipeEndsTheProcessBySigpipe) {
  FakeProcessIo io;
  EXPECT_EQ(StartAndRun(io, kProgram, MeetsAClosedPipe), ExitClosedPipe);
  EXPECT_EQ(io.EndedBy, SIGPIPE);
  EXPECT_EQ(io.Err, "");
}

}  // namespace
}  // namespace lexiform
