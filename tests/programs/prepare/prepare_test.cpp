// lexiform-prepare run in-process: the list is read and the prepared list
// written through the fake file seam. A
// table of small lists, one for each rule, with the exact bytes each must
// give; every output of the table prepared again gives itself; and every
// way reading or writing can fail leaves an existing OUTPUT as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/prepare/run_prepare.h"
#include "programs/support/program_messages.h"
#include "tests/support/fake_os.h"
#include "tests/support/fake_program_io.h"

namespace lexiform::prepare {
namespace {

using lexiform::testing::FakeOs;
using lexiform::testing::FakeProgramIo;
using lexiform::testing::OsCall;
using lexiform::testing::ToString;

struct Outcome {
  int Exit = -1;
  std::string Err;
};

Outcome RunWith(std::vector<std::string> args, FakeProgramIo& io) {
  args.insert(args.begin(), "lexiform-prepare");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  Outcome outcome;
  outcome.Exit = RunPrepare(static_cast<int>(argv.size()), argv.data(), io);
  outcome.Err = io.Err;
  return outcome;
}

// The one-letter words from `first` to `last`.
std::vector<std::string> Letters(char first, char last) {
  std::vector<std::string> out;
  for (char c = first; c <= last; ++c) out.emplace_back(1, c);
  return out;
}

// Words joined, each ended by CR LF; the arguments are words or runs of
// one-letter words.
std::string Lines(std::initializer_list<std::vector<std::string>> parts) {
  std::string out;
  for (const auto& part : parts) {
    for (const std::string& word : part) out += word + "\r\n";
  }
  return out;
}
std::vector<std::string> W(std::initializer_list<std::string> words) { return words; }

struct ListCase {
  const char* Name;
  std::string Input;
  std::vector<std::string> Options;
  std::string Output;
  // Each must be in the report; a line number, a character.
  std::vector<std::string> Reported;
  int Exit = 0;
};

// Input in UTF-8 unless --from=cp437; output in code page 437 (0x82 é,
// 0x87 ç, 0x8A è, 0x90 É, 0xE1 ß).
const std::vector<ListCase>& Cases() {
  static const std::vector<ListCase> cases = {
      {"mixed line ends, no end after the last line", "Zoo\r\nant\nbee\rcat", {},
       Lines({W({"a", "ant", "b", "bee", "c", "cat"}), Letters('d', 'z'), W({"zoo"})}),
       {"4 lines read", "added 26 one-letter words"}},
      {"empty lines, CR CR LF, white space, the end-of-file mark",
       "\r\r\n  ant \t\n\n\tbee\r\n\x1A", {},
       Lines({W({"a", "ant", "b", "bee"}), Letters('c', 'z')}), {"skipped 3 empty lines"}},
      {"byte-order mark", "\xEF\xBB\xBF" "ant\n", {}, Lines({W({"a", "ant"}), Letters('b', 'z')}),
       {"1 line read"}},
      {"a character code page 437 lacks", "ant\nTroms\xC3\xB8\n", {"--verbose"},
       Lines({W({"a", "ant"}), Letters('b', 'z')}),
       {"dropped 1 word with a character code page 437 lacks (line 2)",
        ":2: \"Troms\xC3\xB8\": U+00F8 (\xC3\xB8) is not in code page 437"}},
      {"30 bytes kept, 31 dropped",
       std::string(30, 'x') + "\n" + std::string(31, 'y') + "\n", {},
       Lines({Letters('a', 'x'), W({std::string(30, 'x')}), Letters('y', 'z')}),
       {"dropped 1 word of more than 30 bytes (line 2)"}},
      {"ß in the tail dropped, the next word judged against the word kept before",
       "Ma\xC3\x9F\nmasse\n\xC3\x9F\n\xC3\x9F" "a\n\xC3\x9F" "a\xC3\x9F\n\xC3\x9F" "a\xC3\x9F" "b\n",
       {"--verbose"},
       Lines({Letters('a', 'm'), W({"masse"}), Letters('n', 'z'), W({"\xE1", "\xE1" "a"})}),
       {"dropped 3 words with a byte the dictionary cannot store after the word before "
        "(lines 1, 5, 6)",
        ":6: \"\xC3\x9F" "a\xC3\x9F" "b\": byte 0xE1 (\xC3\x9F) past the part shared with \"\xC3\x9F" "a\""}},
      {"words without a row after row z", "1st\n'tis\nzoo\n-\n", {},
       Lines({Letters('a', 'z'), W({"zoo", "'tis", "-", "1st"})}), {}},
      {"accented first letters fold to their rows, capitals kept",
       "\xC3\x89" "cole\n\xC3\xA9" "cole\necole\n\xC3\xA7" "ava\nz\xC3\xA8" "bre\n", {},
       Lines({Letters('a', 'e'), W({"ecole", "\x82" "cole", "\x90" "cole"}), Letters('f', 'z'),
              W({"\x87" "ava", "z\x8A" "bre"})}),
       {}},
      {"duplicates differing in case", "Apple\napple\nAPPLE\n", {"--verbose"},
       Lines({W({"a", "apple"}), Letters('b', 'z')}),
       {"removed 2 duplicates (lines 2, 3)", ":3: \"apple\": the same word as line 1"}},
      {"code page 437 input", "caf\x82\nCAF\x90\n", {"--from=cp437"},
       Lines({W({"a", "b", "c", "caf\x82", "caf\x90"}), Letters('d', 'z')}), {}},
      {"invalid UTF-8 stops", "ant\ncaf\xE9\n", {}, "",
       {"in.txt: line 2: not valid UTF-8 (byte 0xE9 at column 4); if the list is in code page "
        "437, give --from=cp437"},
       2},
      {"--strict with a word dropped", "Troms\xC3\xB8\n", {"--strict"}, Lines({Letters('a', 'z')}),
       {}, 1},
      {"--strict with duplicates only", "ant\nant\n", {"--strict"},
       Lines({W({"a", "ant"}), Letters('b', 'z')}), {}, 0},
      {"--quiet", "Troms\xC3\xB8\n", {"--quiet"}, Lines({Letters('a', 'z')}), {}, 0},
      {"one thread and many give one list", "bee\nAnt\nant\n", {"--threads", "1"},
       Lines({W({"a", "ant", "b", "bee"}), Letters('c', 'z')}), {"removed 1 duplicate (line 3)"}},
      {"more threads than lines", "bee\nAnt\nant\n", {"--threads=256"},
       Lines({W({"a", "ant", "b", "bee"}), Letters('c', 'z')}), {"removed 1 duplicate (line 3)"}},
  };
  return cases;
}

TEST(Prepare, EachRuleGivesItsList) {
  for (const ListCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    FakeOs os;
    FakeProgramIo io;
    os.SetFile("in.txt", c.Input);
    std::vector<std::string> args = c.Options;
    args.insert(args.end(), {"in.txt", "out.txt"});
    Outcome outcome = RunWith(args, io);
    EXPECT_EQ(outcome.Exit, c.Exit);
    if (c.Exit == 2) {
      EXPECT_FALSE(os.Exists("out.txt"));
    } else {
      ASSERT_TRUE(os.Exists("out.txt"));
      EXPECT_EQ(ToString(os.File("out.txt")), c.Output);
    }
    for (const std::string& part : c.Reported) {
      EXPECT_NE(outcome.Err.find(part), std::string::npos) << outcome.Err;
    }
    if (c.Options == std::vector<std::string>{"--quiet"}) {
      EXPECT_EQ(outcome.Err, "");
    }
    EXPECT_EQ(os.Names().size(), c.Exit == 2 ? 1u : 2u) << "a file left behind";
    EXPECT_EQ(os.OpenHandles(), 0u);
  }
}

TEST(Prepare, APreparedListIsPreparedIntoItself) {
  for (const ListCase& c : Cases()) {
    if (c.Output.empty()) continue;
    SCOPED_TRACE(c.Name);
    FakeOs os;
    FakeProgramIo io;
    os.SetFile("in.txt", c.Output);
    Outcome outcome = RunWith({"--from=cp437", "in.txt", "out.txt"}, io);
    EXPECT_EQ(outcome.Exit, 0);
    EXPECT_EQ(ToString(os.File("out.txt")), c.Output);
    EXPECT_EQ(outcome.Err.find("dropped"), std::string::npos) << outcome.Err;
    EXPECT_EQ(outcome.Err.find("added"), std::string::npos) << outcome.Err;
  }
}

TEST(Prepare, StandardOutputTakesTheList) {
  FakeOs os;
  FakeProgramIo io;
  os.SetFile("in.txt", "ant\n");
  EXPECT_EQ(RunWith({"in.txt", "-"}, io).Exit, 0);
  EXPECT_EQ(io.Out, Lines({W({"a", "ant"}), Letters('b', 'z')}));
  EXPECT_FALSE(os.Exists("-"));

  FakeProgramIo full;
  full.FailOutFrom(1, ENOSPC);
  Outcome failed = RunWith({"in.txt", "-"}, full);
  EXPECT_EQ(failed.Exit, 2);
  EXPECT_EQ(failed.Err, "lexiform-prepare: standard output: No space left on device\n");
}

// Every call of a run, failed in turn, with OUTPUT already there: the run
// either fails with exit 2 and the reason against the file concerned,
// OUTPUT as it was and nothing left behind, or loses nothing by the call.
TEST(Prepare, EveryFailedCallLeavesOutputAsItWas) {
  std::string input;
  for (int i = 0; i < 20000; ++i) input += "w" + std::to_string(i) + "\n";
  const std::string old = "old list\r\n";
  auto arrange = [&](FakeOs& os) {
    os.SetFile("in.txt", input);
    os.SetFile("out.txt", old);
    os.SetPermissions("out.txt", 0640);
  };
  std::string expected;
  std::size_t calls = 0;
  {
    FakeOs os;
    FakeProgramIo io;
    arrange(os);
    ASSERT_EQ(RunWith({"--quiet", "in.txt", "out.txt"}, io).Exit, 0);
    expected = ToString(os.File("out.txt"));
    calls = os.CallCount();
    EXPECT_GT(os.CountOf(OsCall::Write), 2u) << "several writes";
  }
  int failures = 0;
  for (std::size_t k = 1; k <= calls; ++k) {
    for (Status error : {EIO, ENOSPC}) {
      SCOPED_TRACE("call " + std::to_string(k) + " fails with " + std::to_string(error));
      FakeOs os;
      FakeProgramIo io;
      arrange(os);
      os.FailCall(k, error);
      Outcome outcome = RunWith({"--quiet", "in.txt", "out.txt"}, io);
      // The fake keeps a handle whose close failed; the system does not.
      if (os.Calls()[k - 1].Call != OsCall::Close) {
        EXPECT_EQ(os.OpenHandles(), 0u);
      }
      EXPECT_EQ(os.Names().size(), 2u) << "a file left behind";
      EXPECT_EQ(os.PermissionsOf("out.txt"), 0640u);
      if (outcome.Exit == 0) {
        EXPECT_EQ(ToString(os.File("out.txt")), expected);
        continue;
      }
      ++failures;
      EXPECT_EQ(outcome.Exit, 2);
      const std::string reason = ": " + ReasonOf(error) + "\n";
      EXPECT_TRUE(outcome.Err == "lexiform-prepare: in.txt" + reason ||
                  outcome.Err == "lexiform-prepare: out.txt" + reason)
          << outcome.Err;
      EXPECT_EQ(ToString(os.File("out.txt")), old);
    }
  }
  EXPECT_GT(failures, 10);
}

TEST(Prepare, AFullDiskIsAnErrorAndLeavesNothingBehind) {
  FakeOs os;
  FakeProgramIo io;
  os.SetFile("in.txt", "ant\n");
  os.ShortWriteAt(0, 0);
  for (std::size_t k = 1; k < 40; ++k) os.ShortWriteAt(k, 0);
  Outcome outcome = RunWith({"in.txt", "out.txt"}, io);
  EXPECT_EQ(outcome.Exit, 2);
  EXPECT_EQ(outcome.Err, "lexiform-prepare: out.txt: No space left on device\n");
  EXPECT_EQ(os.Names(), std::vector<std::string>{"in.txt"});
}

TEST(Prepare, OutputThroughALinkReplacesItsTargetAndADeviceIsWrittenDirectly) {
  FakeOs os;
  FakeProgramIo io;
  os.SetFile("in.txt", "ant\n");
  os.SetFile("lists/words.txt", "old\r\n");
  os.SetLink("words.txt", "lists/words.txt");
  EXPECT_EQ(RunWith({"--quiet", "in.txt", "words.txt"}, io).Exit, 0);
  const std::string prepared = Lines({W({"a", "ant"}), Letters('b', 'z')});
  EXPECT_EQ(ToString(os.File("lists/words.txt")), prepared);
  EXPECT_EQ(os.CountOf(OsCall::Rename), 1u);

  os.SetSpecial("device");
  EXPECT_EQ(RunWith({"--quiet", "in.txt", "device"}, io).Exit, 0);
  EXPECT_EQ(os.CountOf(OsCall::Rename), 1u) << "a device is not replaced";

  os.SetLink("loop", "loop");
  Outcome loop = RunWith({"--quiet", "in.txt", "loop"}, io);
  EXPECT_EQ(loop.Exit, 2);
  EXPECT_NE(loop.Err.find("loop: Too many levels of symbolic links"), std::string::npos) << loop.Err;

  os.SetLink("same.txt", "in.txt");
  Outcome same = RunWith({"in.txt", "same.txt"}, io);
  EXPECT_EQ(same.Exit, 2);
  EXPECT_NE(same.Err.find("same.txt: is the input list"), std::string::npos) << same.Err;
  EXPECT_EQ(ToString(os.File("in.txt")), "ant\n");
}

TEST(Prepare, AnOutputThatMayNotBeWrittenIsNotReplaced) {
  FakeOs os;
  FakeProgramIo io;
  os.SetFile("in.txt", "ant\n");
  os.SetFile("out.txt", "old\r\n");
  os.SetPermissions("out.txt", 0444);
  Outcome outcome = RunWith({"in.txt", "out.txt"}, io);
  EXPECT_EQ(outcome.Exit, 2);
  EXPECT_EQ(outcome.Err, "lexiform-prepare: out.txt: Permission denied\n");
  EXPECT_EQ(ToString(os.File("out.txt")), "old\r\n");
  EXPECT_EQ(os.Names(), (std::vector<std::string>{"in.txt", "out.txt"}));
}

TEST(Prepare, ReadFailuresLeaveOutputAsItWas) {
  struct ReadCase {
    const char* Name;
    void (*Arrange)(FakeOs&);
    const char* Reason;
  };
  const ReadCase cases[] = {
      {"missing", [](FakeOs&) {}, "No such file or directory"},
      {"directory", [](FakeOs& os) { os.SetDirectory("in.txt"); }, "Is a directory"},
      {"read fails",
       [](FakeOs& os) {
         os.SetFile("in.txt", "ant\n");
         os.FailNth(OsCall::Read, 1, EIO);
       },
       "Input/output error"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FakeOs os;
    FakeProgramIo io;
    c.Arrange(os);
    os.SetFile("out.txt", "old\r\n");
    Outcome outcome = RunWith({"in.txt", "out.txt"}, io);
    EXPECT_EQ(outcome.Exit, 2);
    EXPECT_EQ(outcome.Err, std::string("lexiform-prepare: in.txt: ") + c.Reason + "\n");
    EXPECT_EQ(ToString(os.File("out.txt")), "old\r\n");
  }
}

TEST(Prepare, CommandLineErrors) {
  struct ArgsCase {
    std::vector<std::string> Args;
    const char* Problem;
  };
  const ArgsCase cases[] = {
      {{}, "missing operand"},
      {{"in.txt"}, "missing operand"},
      {{"a", "b", "c"}, "extra operand 'c'"},
      {{"--from=latin1", "a", "b"}, "invalid argument 'latin1' for '--from' (utf-8 or cp437)"},
      {{"a", "b", "--from"}, "option '--from' requires an argument"},
      {{"--sort", "a", "b"}, "unrecognized option '--sort'"},
      {{"--threads=0", "a", "b"}, "invalid argument '0' for '--threads' (1 to 256)"},
      {{"--threads=2x", "a", "b"}, "invalid argument '2x' for '--threads' (1 to 256)"},
      {{"--threads=257", "a", "b"}, "invalid argument '257' for '--threads' (1 to 256)"},
      {{"a", "b", "--threads"}, "option '--threads' requires an argument"},
  };
  for (const ArgsCase& c : cases) {
    FakeOs os;
    FakeProgramIo io;
    Outcome outcome = RunWith(c.Args, io);
    EXPECT_EQ(outcome.Exit, 2);
    EXPECT_EQ(outcome.Err, std::string("lexiform-prepare: ") + c.Problem +
                               "\nTry 'lexiform-prepare --help' for more information.\n");
  }
  FakeOs os;
  FakeProgramIo io;
  os.SetFile("-x", "ant\n");
  EXPECT_EQ(RunWith({"--", "-x", "out.txt"}, io).Exit, 0) << "-- ends the options";
}

}  // namespace
}  // namespace lexiform::prepare
