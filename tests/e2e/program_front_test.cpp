// Every program against the cases they share, on the real binaries: --help
// and --version to a terminal-like pipe, to a full disk and to a pipe
// whose reader has gone; a normal run's output into such a pipe; closed
// standard streams; a missing and an extra operand; an unknown option.
// One row per program; a new program adds its row to Programs() and its
// path to CMakeLists.txt.
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "lexiform_version.h"
#include "tests/e2e/run_binary.h"

namespace lexiform::testing {
namespace {

// The files a row's arguments may name.
constexpr char kList[] = "@LIST";
constexpr char kDictionary[] = "@DICT";
constexpr char kNewFile[] = "@NEW";

constexpr int kClosedPipeStatus = 128 + 13;  // ended by SIGPIPE
constexpr char kFullDisk[] = "No space left on device";

struct Program {
  std::string Name;
  std::string Path;
  // What its --help or --version ends with when standard output fails,
  // and what a usage error ends with.
  int WriteFailure = 2;
  int UsageFailure = 2;
  // A run that writes to standard output, and what it ends with when the
  // reader of that output has gone.
  std::vector<std::string> OutputRun;
  int ClosedPipeRun = kClosedPipeStatus;
  // Arguments with one operand too few and one too many (none where any
  // number of operands is right); the extra one is "extra".
  std::vector<std::string> MissingOperand;
  // What the missing one is called in the usage error.
  std::string Missing = "missing operand";
  std::optional<std::vector<std::string>> ExtraOperand;
  // The compiler's command line is a promise of its own: its arguments
  // are file names and its console the one its users know.
  bool Compiler = false;
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.Name; }

std::vector<Program> Programs() {
  std::vector<Program> programs;
  Program compiler;
  compiler.Name = "lexiform";
  compiler.Path = LEXIFORM_COMPILER_BINARY;
  compiler.WriteFailure = 1;
  compiler.UsageFailure = 1;
  compiler.OutputRun = {kList, kNewFile};
  compiler.ClosedPipeRun = 32;  // the run-time error of a failed write: EPIPE
  compiler.MissingOperand = {kList};
  compiler.ExtraOperand = {{kList, kNewFile, "extra"}};
  compiler.Compiler = true;
  programs.push_back(compiler);

  Program prepare;
  prepare.Name = "lexiform-prepare";
  prepare.Path = LEXIFORM_PREPARE_BINARY;
  prepare.OutputRun = {"--from=cp437", kList, "-"};
  prepare.MissingOperand = {kList};
  prepare.ExtraOperand = {{kList, kNewFile, "extra"}};
  programs.push_back(prepare);

  Program dump;
  dump.Name = "lexiform-dump";
  dump.Path = LEXIFORM_DUMP_BINARY;
  dump.OutputRun = {kDictionary};
  dump.ExtraOperand = {{kDictionary, "extra"}};
  programs.push_back(dump);

  Program lookup;
  lookup.Name = "lexiform-lookup";
  lookup.Path = LEXIFORM_LOOKUP_BINARY;
  lookup.OutputRun = {kDictionary, "apple"};
  // Every operand after the dictionary is a word to look up.
  programs.push_back(lookup);

  Program lint;
  lint.Name = "lexiform-lint";
  lint.Path = LEXIFORM_LINT_BINARY;
  lint.OutputRun = {kList};
  lint.ExtraOperand = {{kList, "extra"}};
  programs.push_back(lint);

  Program spell;
  spell.Name = "lexiform-spell";
  spell.Path = LEXIFORM_SPELL_BINARY;
  // The ispell version line: output without a dictionary.
  spell.OutputRun = {"-v"};
  // Every operand is a text to check, standard input without one; what it
  // cannot run without is its dictionary.
  spell.Missing = "no dictionary: give -d DICTIONARY or set LEXIFORM_DICTIONARY";
  programs.push_back(spell);
  return programs;
}

class ProgramFront : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    WriteFile(dir_.Path("words.txt"), *ReadFile(LEXIFORM_SOURCE_DIR "/samples/words.txt"));
    BinaryRun compiled =
        RunBinary(LEXIFORM_COMPILER_BINARY, {dir_.Path("words.txt"), dir_.Path("words.dic")});
    ASSERT_EQ(compiled.ExitStatus, 0) << compiled.Err;
  }

  BinaryRun Run(const std::vector<std::string>& args, const BinaryOptions& options = {}) {
    std::vector<std::string> named;
    for (const std::string& a : args) {
      named.push_back(a == kList         ? dir_.Path("words.txt")
                      : a == kDictionary ? dir_.Path("words.dic")
                      : a == kNewFile    ? dir_.Path("new.out")
                                         : a);
    }
    return RunBinary(GetParam().Path, named, options);
  }

  std::string UsageError(const std::string& problem) const {
    const std::string& name = GetParam().Name;
    return name + ": " + problem + "\nTry '" + name + " --help' for more information.\n";
  }

  TempDir dir_;
};

std::string ParamName(const ::testing::TestParamInfo<Program>& info) {
  std::string name;
  for (char c : info.param.Name) name += c == '-' ? '_' : c;
  return name;
}

TEST_P(ProgramFront, HelpHasTheSharedLayout) {
  BinaryRun run = Run({"--help"});
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(run.Out.rfind("Usage: " + GetParam().Name + " ", 0), 0u) << run.Out;
  // Every option line starts in one of the two indents, and the texts of
  // the two standard options stand in one column with the same words.
  const std::regex option("^(  -[A-Za-z0-9], |      )--[a-z0-9-]+(=[A-Z]+)?( +)(.*)$");
  std::istringstream lines(run.Out);
  std::size_t helpColumn = 0;
  std::size_t versionColumn = 0;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 79u) << line;
    std::smatch m;
    if (!std::regex_match(line, m, option)) continue;
    const std::size_t column = static_cast<std::size_t>(m.position(4));
    if (line.rfind("      --help ", 0) == 0) {
      EXPECT_EQ(m.str(4), "display this help and exit");
      helpColumn = column;
    }
    if (line.rfind("      --version ", 0) == 0) {
      EXPECT_EQ(m.str(4), "output version information and exit");
      versionColumn = column;
    }
  }
  EXPECT_NE(helpColumn, 0u) << run.Out;
  EXPECT_EQ(helpColumn, versionColumn) << run.Out;
}

TEST_P(ProgramFront, VersionNamesTheProgramAndThePackage) {
  BinaryRun run = Run({"--version"});
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(run.Out, GetParam().Name + " (LEXIFORM) " + LexiformVersion + "\n");
  EXPECT_EQ(run.Err, "");
}

TEST_P(ProgramFront, HelpAndVersionToAFullDiskAreAWriteError) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    BinaryOptions full;
    full.StdoutPath = "/dev/full";
    BinaryRun run = Run({option}, full);
    EXPECT_EQ(run.ExitStatus, GetParam().WriteFailure);
    EXPECT_EQ(run.Err, GetParam().Name + ": write error: " + kFullDisk + "\n");
  }
}

TEST_P(ProgramFront, AClosedPipeEndsThemQuietly) {
  BinaryOptions gone;
  gone.ClosedPipeStdout = true;
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    BinaryRun run = Run({option}, gone);
    EXPECT_EQ(run.ExitStatus, kClosedPipeStatus);
    EXPECT_EQ(run.Err, "");
  }
  BinaryRun run = Run(GetParam().OutputRun, gone);
  EXPECT_EQ(run.ExitStatus, GetParam().ClosedPipeRun);
  // The compiler's failed console is its run-time error, reported where
  // it still can be.
  if (GetParam().Compiler) {
    EXPECT_EQ(run.Err, "lexiform: write error: Broken pipe (runtime error 32)\n");
  } else {
    EXPECT_EQ(run.Err, "");
  }
}

TEST_P(ProgramFront, AFileSizeLimitIsAWriteErrorNotASignal) {
  // Every output run writes more than this to standard output or to its
  // file; the limit is then met with EFBIG, which the program reports.
  constexpr unsigned long kLimit = 4;
  BinaryOptions limited;
  limited.FileSizeLimit = kLimit;
  limited.StdoutPath = dir_.Path("stdout.txt");
  BinaryRun run = Run(GetParam().OutputRun, limited);
  EXPECT_NE(run.ExitStatus, 128 + SIGXFSZ);
  EXPECT_NE(run.ExitStatus, 0);
  EXPECT_NE(run.Err.find(GetParam().Name + ": "), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("File too large"), std::string::npos) << run.Err;
}

TEST_P(ProgramFront, ClosedStandardStreamsAreNotTakenByFiles) {
  // A closed standard output is /dev/null to the program: the run writes
  // into nothing and succeeds; a closed standard input reads as empty.
  BinaryOptions closed;
  closed.ClosedStdout = true;
  closed.ClosedStdin = true;
  BinaryRun run = Run({"--version"}, closed);
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(run.Err, "");
  BinaryRun output = Run(GetParam().OutputRun, closed);
  EXPECT_LE(output.ExitStatus, 1) << output.Err;
  EXPECT_EQ(output.Out, "");
}

// With all three closed, the dictionary the compiler opens could be
// descriptor 1 or 2 and take the console or the error lines; it is the
// same dictionary as with them open.
TEST(ProgramFrontStreams, ADictionaryMadeWithEveryStreamClosedHoldsOnlyItsOwnBytes) {
  TempDir dir;
  WriteFile(dir.Path("words.txt"), *ReadFile(LEXIFORM_SOURCE_DIR "/samples/words.txt"));
  ASSERT_EQ(RunBinary(LEXIFORM_COMPILER_BINARY, {dir.Path("words.txt"), dir.Path("open.dic")})
                .ExitStatus,
            0);
  BinaryOptions closed;
  closed.ClosedStdin = true;
  closed.ClosedStdout = true;
  closed.ClosedStderr = true;
  BinaryRun run = RunBinary(LEXIFORM_COMPILER_BINARY,
                            {dir.Path("words.txt"), dir.Path("closed.dic"), "extra"}, closed);
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(ReadFile(dir.Path("closed.dic")), ReadFile(dir.Path("open.dic")));
}

TEST_P(ProgramFront, OperandCountsAreUsageErrors) {
  const Program& p = GetParam();
  BinaryRun missing = Run(p.MissingOperand);
  EXPECT_EQ(missing.ExitStatus, p.UsageFailure);
  if (p.Compiler) {
    // Its usage line on the console as ever, the shared wording beside it.
    EXPECT_NE(missing.Out.find("USAGE:  LEXIFORM text_file dictionary_file\r\n"), std::string::npos);
    EXPECT_NE(missing.Out.find("Could not open \r\n"), std::string::npos) << missing.Out;
  }
  EXPECT_EQ(missing.Err, UsageError(p.Missing));
  if (!p.ExtraOperand) return;
  BinaryRun extra = Run(*p.ExtraOperand);
  if (p.Compiler) {
    // Arguments after the second are not the compiler's concern.
    EXPECT_EQ(extra.ExitStatus, 0) << extra.Err;
    return;
  }
  EXPECT_EQ(extra.ExitStatus, p.UsageFailure);
  EXPECT_EQ(extra.Err, UsageError("extra operand 'extra'"));
}

TEST_P(ProgramFront, AnUnknownOptionIsAUsageError) {
  const Program& p = GetParam();
  if (p.Compiler) {
    // Every argument of the compiler is a file name.
    BinaryRun run = Run({"--bogus", kNewFile});
    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_NE(run.Out.find("Could not open --bogus\r\n"), std::string::npos) << run.Out;
    return;
  }
  std::vector<std::string> args = p.OutputRun;
  args.insert(args.begin(), "--bogus");
  BinaryRun run = Run(args);
  EXPECT_EQ(run.ExitStatus, p.UsageFailure);
  EXPECT_EQ(run.Err, UsageError("unrecognized option '--bogus'"));
  EXPECT_EQ(run.Out, "");
}

// The programs that read standard input: with it closed, a dictionary
// opened next does not become it; left non-blocking and empty at first,
// it is waited on.
TEST(ProgramFrontInput, AClosedStandardInputIsEmptyNotTheDictionary) {
  TempDir dir;
  WriteFile(dir.Path("words.txt"), *ReadFile(LEXIFORM_SOURCE_DIR "/samples/words.txt"));
  ASSERT_EQ(RunBinary(LEXIFORM_COMPILER_BINARY, {dir.Path("words.txt"), dir.Path("words.dic")})
                .ExitStatus,
            0);
  BinaryOptions closed;
  closed.ClosedStdin = true;
  BinaryRun run = RunBinary(LEXIFORM_LOOKUP_BINARY, {dir.Path("words.dic")}, closed);
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "");
}

TEST(ProgramFrontInput, ANonBlockingStandardInputIsWaitedOn) {
  TempDir dir;
  WriteFile(dir.Path("words.txt"), *ReadFile(LEXIFORM_SOURCE_DIR "/samples/words.txt"));
  ASSERT_EQ(RunBinary(LEXIFORM_COMPILER_BINARY, {dir.Path("words.txt"), dir.Path("words.dic")})
                .ExitStatus,
            0);
  BinaryOptions late;
  late.NonBlockingLateStdin = true;
  late.Stdin = "apple\nzzzq\n";
  BinaryRun lookup = RunBinary(LEXIFORM_LOOKUP_BINARY, {dir.Path("words.dic")}, late);
  EXPECT_EQ(lookup.ExitStatus, 1) << lookup.Err;
  EXPECT_EQ(lookup.Out, "apple found\nzzzq not found\n");
  EXPECT_EQ(lookup.Err, "");

  late.Stdin = "Zebra\napple\n";
  BinaryRun prepare = RunBinary(LEXIFORM_PREPARE_BINARY, {"-q", "-", "-"}, late);
  EXPECT_EQ(prepare.ExitStatus, 0) << prepare.Err;
  EXPECT_NE(prepare.Out.find("apple\r\n"), std::string::npos) << prepare.Out;
  EXPECT_NE(prepare.Out.find("zebra\r\n"), std::string::npos) << prepare.Out;
}

// Out of memory is a message and the trouble status, never an abort: a
// list of distinct words larger than the address space allowed, for the
// program that holds a list's words. (Lint holds words only from a word out
// of order on; its own test, LintBinary.ExhaustedMemoryIsReported, makes
// one.)
TEST(ProgramFrontMemory, OutOfMemoryIsReported) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space limit cannot run programs built with AddressSanitizer";
#endif
  constexpr int kWords = 6'000'000;
  TempDir dir;
  {
    std::string list;
    list.reserve(static_cast<std::size_t>(kWords) * 12);
    for (int i = 0; i < kWords; ++i) list.append("w").append(std::to_string(i)).append("xq\n");
    WriteFile(dir.Path("big.txt"), list);
  }
  struct Case {
    const char* Name;
    std::vector<std::string> Args;
  };
  const Case cases[] = {
      {"lexiform-prepare",
       {LEXIFORM_PREPARE_BINARY, "-q", dir.Path("big.txt"), dir.Path("out.txt")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> args = c.Args;
    args.insert(args.begin(), "--as=67108864");
    BinaryOptions quiet;
    quiet.StdoutPath = "/dev/null";
    BinaryRun run = RunBinary("/usr/bin/prlimit", args, quiet);
    EXPECT_EQ(run.ExitStatus, 2) << run.Err;
    EXPECT_EQ(run.Err, std::string(c.Name) + ": memory exhausted\n");
  }
  EXPECT_FALSE(ReadFile(dir.Path("out.txt"))) << "no list is left half made";
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, ProgramFront, ::testing::ValuesIn(Programs()), ParamName);

}  // namespace
}  // namespace lexiform::testing
