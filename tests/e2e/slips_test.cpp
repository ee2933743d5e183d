// The programs on real files, given what a user's slip or a signal gives
// them: the compiler and lexiform-prepare never replace a file that is
// not of their kind (a list given where the dictionary goes, swapped
// arguments), name an argument they ignore, say why a list gives no
// words, write /dev/stdout as the stream it is, keep the owner and group
// of a replaced file, take a name of 255 bytes, and leave no file damaged
// and no new file behind whatever moment INT, TERM or HUP comes at (KILL
// may leave the new file, never a damaged one). Dump and lookup are given
// a dictionary on a pipe.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/console_text.h"
#include "tests/e2e/run_binary.h"
#include "tests/support/old_dictionary.h"

namespace lexiform {
namespace {

using testing::BinaryOptions;
using testing::BinaryRun;
using testing::ClosingLine;
using testing::CompletedConsole;
using testing::kBannerLine;
using testing::ReadFile;
using testing::RunBinary;
using testing::TempDir;
using testing::WriteFile;

const std::string kPrepare = LEXIFORM_PREPARE_BINARY;
const std::string kDump = LEXIFORM_DUMP_BINARY;
const std::string kLookup = LEXIFORM_LOOKUP_BINARY;
const std::string kNotADictionary =
    ": exists and is not a dictionary; give the dictionary another name, or remove the file "
    "first\n";
const std::string kNotPrepared =
    ": exists and is not a prepared list; give the prepared list another name, or --force to "
    "replace it\n";
const std::string kUserList = "Zebra\nant\nBee\n";

// `count` distinct words in the compiler's form and order, each of two
// letters or more: "baaaaa", "baaaab", ...
std::string Words(int count) {
  std::string list;
  for (int i = 0; i < count; ++i) {
    std::string word = "b";
    for (int n = i, k = 0; k < 5; ++k, n /= 26) word.insert(1, 1, static_cast<char>('a' + n % 26));
    list += word + "\r\n";
  }
  return list;
}

// "a", then `count` words "aa" and four letters, then "ab", "ac", "ad".
// With 157 such words the dictionary's header ends its first line (at a
// 0x0D byte) within 30 bytes, after a byte no record can store: given as
// a list, it stops at its first word, as most dictionaries of real lists
// do, before any line is too long.
std::string WordsUnderA(int count) {
  std::string list = "a\r\n";
  for (int i = 0; i < count; ++i) {
    std::string word = "aa";
    for (int n = i, k = 0; k < 4; ++k, n /= 26) word += static_cast<char>('a' + n % 26);
    list += word + "\r\n";
  }
  return list + "ab\r\nac\r\nad\r\n";
}

std::string Compiled(const std::string& list) {
  TempDir dir;
  WriteFile(dir.Path("l"), list);
  BinaryRun run = RunBinary(testing::LexiformBinary(), {dir.Path("l"), dir.Path("d")});
  EXPECT_EQ(run.ExitStatus, 0);
  return ReadFile(dir.Path("d")).value_or("(none)");
}

TEST(Slips, TheCompilerReplacesNoFileThatIsNotADictionary) {
  TempDir dir;
  const std::string words = dir.Path("words.txt");
  const std::string more = dir.Path("more.txt");
  const std::string all = dir.Path("all.dic");
  WriteFile(words, "be\r\nby\r\n");
  WriteFile(more, "more\r\nwords\r\n");
  // lexiform words.txt more.txt all.dic: the second list is not replaced,
  // and the third argument is named as ignored.
  BinaryRun run = RunBinary(testing::LexiformBinary(), {words, more, all});
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(run.Out, kBannerLine + "Could not open " + more + "\r\n");
  EXPECT_EQ(run.Err, "lexiform: " + all +
                         ": extra argument ignored (the word list and the dictionary are the "
                         "first two)\nlexiform: " + more + kNotADictionary);
  EXPECT_EQ(ReadFile(more), "more\r\nwords\r\n");
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"more.txt", "words.txt"}));

  // The same with a dictionary as the second argument: replaced, and the
  // console and status are as without the third argument.
  const std::string dic = dir.Path("words.dic");
  WriteFile(dic, testing::OldDictionary());
  run = RunBinary(testing::LexiformBinary(), {words, dic, all});
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(run.Out, kBannerLine + ClosingLine(2));
  EXPECT_TRUE(ReadFile(dic) == Compiled("be\r\nby\r\n"));

  // Swapped: the dictionary as the list, the list as the dictionary.
  run = RunBinary(testing::LexiformBinary(), {dic, words});
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(run.Out, kBannerLine + "Could not open " + words + "\r\n");
  EXPECT_EQ(run.Err, "lexiform: " + words + kNotADictionary);
  EXPECT_EQ(ReadFile(words), "be\r\nby\r\n");

  // An empty file is replaced.
  WriteFile(more, "");
  run = RunBinary(testing::LexiformBinary(), {words, more});
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(run.Err, "");
  EXPECT_TRUE(ReadFile(more) == Compiled("be\r\nby\r\n"));
}

TEST(Slips, TheCompilerSaysWhyAListGivesNoWords) {
  TempDir dir;
  const std::string nulHint =
      "the list holds NUL bytes (is it a dictionary?); a word list is text, one word a line, "
      "such as lexiform-prepare makes";
  struct Case {
    const char* what;
    std::string list;
    int exitStatus;  // as without the hint
    std::string hint;
    std::string lastLine;  // of the console
  } cases[] = {
      {"LF line ends", "alpha\nbeta\ngamma\ndelta\nepsilon\nzeta\neta\ntheta\niota\nkappa\n"
                       "lambda\nmu\nnu\nxi\nomicron\npi\n",
       0, "lines end in LF alone, which ends no line for the compiler (CR LF or CR does); "
       "lexiform-prepare turns such a list into one it takes", ClosingLine(1)},
      {"a dictionary as the list", Compiled(Words(3000)), 1, nulHint,
       "Invalid character in word 1\r\n"},
      {"a dictionary that stops at its first word", Compiled(WordsUnderA(157)), 1, nulHint,
       "Invalid character in word 1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(dir.Path("list"), c.list);
    ::unlink(dir.Path("out.dic").c_str());
    BinaryRun run = RunBinary(testing::LexiformBinary(), {dir.Path("list"), dir.Path("out.dic")});
    EXPECT_EQ(run.ExitStatus, c.exitStatus);
    EXPECT_TRUE(run.Out.ends_with(c.lastLine)) << run.Out;
    // A dictionary may hold LF bytes as well.
    EXPECT_NE(run.Err.find("lexiform: " + dir.Path("list") + ": " + c.hint + "\n"),
              std::string::npos)
        << run.Err;
  }
  // A list in the compiler's form gets no hint.
  WriteFile(dir.Path("list"), Words(100));
  BinaryRun run = RunBinary(testing::LexiformBinary(), {dir.Path("list"), dir.Path("out.dic")});
  EXPECT_EQ(run.Err, "");
}

TEST(Slips, PrepareReplacesNoFileThatIsNotAPreparedList) {
  TempDir dir;
  const std::string source = dir.Path("asc-src.txt");
  const std::string prepared = dir.Path("asc.437");
  WriteFile(source, kUserList);
  BinaryRun run = RunBinary(kPrepare, {"-q", source, prepared});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  const std::string list = ReadFile(prepared).value_or("");
  // Swapped: the prepared list as INPUT, the user's list as OUTPUT.
  run = RunBinary(kPrepare, {"-q", prepared, source});
  EXPECT_EQ(run.ExitStatus, 2);
  EXPECT_EQ(run.Err, "lexiform-prepare: " + source + kNotPrepared);
  EXPECT_EQ(ReadFile(source), kUserList);
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"asc-src.txt", "asc.437"}));
  // A prepared list is replaced, and --force replaces anything.
  run = RunBinary(kPrepare, {"-q", source, prepared});
  EXPECT_EQ(run.ExitStatus, 0);
  run = RunBinary(kPrepare, {"-q", "--force", prepared, source});
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(ReadFile(source), list);
}

// A name that is standard output is written as the stream: appended to
// what the shell appends to, never renamed over it.
TEST(Slips, PrepareWritesStandardOutputAsTheStream) {
  TempDir dir;
  WriteFile(dir.Path("in.txt"), kUserList);
  BinaryRun once = RunBinary(kPrepare, {"-q", dir.Path("in.txt"), "-"});
  ASSERT_EQ(once.ExitStatus, 0);
  for (const char* name : {"/dev/stdout", "/proc/self/fd/1", "/dev/fd/1"}) {
    SCOPED_TRACE(name);
    WriteFile(dir.Path("log.txt"), "what the log held\n");
    const std::string command = "'" + kPrepare + "' -q '" + dir.Path("in.txt") + "' " + name +
                                " >> '" + dir.Path("log.txt") + "'";
    BinaryRun run = RunBinary("/bin/sh", {"-c", command});
    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(ReadFile(dir.Path("log.txt")), "what the log held\n" + once.Out);
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"in.txt", "log.txt"}));
  }
  // Into a pipe, too.
  BinaryRun piped = RunBinary(kPrepare, {"-q", dir.Path("in.txt"), "/dev/stdout"});
  EXPECT_EQ(piped.ExitStatus, 0);
  EXPECT_EQ(piped.Out, once.Out);
  // Standard error is refused: the report goes there.
  WriteFile(dir.Path("log.txt"), "");
  const std::string command = "'" + kPrepare + "' '" + dir.Path("in.txt") + "' /dev/stderr 2>> '" +
                              dir.Path("log.txt") + "'";
  BinaryRun run = RunBinary("/bin/sh", {"-c", command});
  EXPECT_EQ(run.ExitStatus, 2);
  EXPECT_EQ(ReadFile(dir.Path("log.txt")),
            "lexiform-prepare: /dev/stderr: is the same file as standard error\n");
}

// Run as root on another user's file, both programs keep its owner,
// group and permissions.
TEST(Slips, OwnerAndGroupAreKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file away";
  const passwd* nobody = ::getpwnam("nobody");
  const group* nogroup = ::getgrnam("nogroup");
  if (nobody == nullptr || nogroup == nullptr) GTEST_SKIP() << "no user nobody:nogroup";
  TempDir dir;
  WriteFile(dir.Path("list.txt"), Words(50));
  WriteFile(dir.Path("in.txt"), kUserList);
  WriteFile(dir.Path("d.dic"), testing::OldDictionary());
  WriteFile(dir.Path("p.txt"), "old\r\n");
  for (const char* name : {"d.dic", "p.txt"}) {
    ASSERT_EQ(::chown(dir.Path(name).c_str(), nobody->pw_uid, nogroup->gr_gid), 0);
    ASSERT_EQ(::chmod(dir.Path(name).c_str(), 0640), 0);
  }
  EXPECT_EQ(RunBinary(testing::LexiformBinary(), {dir.Path("list.txt"), dir.Path("d.dic")})
                .ExitStatus,
            0);
  EXPECT_EQ(RunBinary(kPrepare, {"-q", dir.Path("in.txt"), dir.Path("p.txt")}).ExitStatus, 0);
  for (const char* name : {"d.dic", "p.txt"}) {
    SCOPED_TRACE(name);
    struct stat info {};
    ASSERT_EQ(::stat(dir.Path(name).c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, nobody->pw_uid);
    EXPECT_EQ(info.st_gid, nogroup->gr_gid);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
  }
  EXPECT_TRUE(ReadFile(dir.Path("d.dic")) == Compiled(Words(50)));
}

TEST(Slips, ANameOf255BytesIsWrittenAndReplaced) {
  TempDir dir;
  WriteFile(dir.Path("list.txt"), Words(50));
  WriteFile(dir.Path("in.txt"), kUserList);
  const std::string dic = dir.Path(std::string(251, 'd') + ".dic");
  const std::string txt = dir.Path(std::string(251, 'p') + ".txt");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "new" : "replaced");
    BinaryRun run = RunBinary(testing::LexiformBinary(), {dir.Path("list.txt"), dic});
    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_TRUE(ReadFile(dic) == Compiled(Words(50)));
    run = RunBinary(kPrepare, {"-q", dir.Path("in.txt"), txt});
    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(dir.Files().size(), 4u);
  }
}

// A dump appended to the dictionary it reads would write its words after
// the records and read them back as records: refused, the file intact.
TEST(Slips, DumpWritesNoWordsIntoItsOwnDictionary) {
  TempDir dir;
  WriteFile(dir.Path("list.txt"), Words(3000));
  ASSERT_EQ(RunBinary(testing::LexiformBinary(), {dir.Path("list.txt"), dir.Path("d.dic")})
                .ExitStatus,
            0);
  const std::optional<std::string> before = ReadFile(dir.Path("d.dic"));
  for (const char* redirect : {" >> ", " 1<> "}) {
    SCOPED_TRACE(redirect);
    const std::string command = "'" + kDump + "' '" + dir.Path("d.dic") + "'" + redirect + "'" +
                                dir.Path("d.dic") + "'";
    BinaryRun run = RunBinary("/bin/sh", {"-c", command});
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_EQ(run.Err, "lexiform-dump: " + dir.Path("d.dic") +
                           ": is also standard output, where its words would be written after "
                           "its records; write them to another file\n");
    EXPECT_EQ(ReadFile(dir.Path("d.dic")), before);
  }
}

TEST(Slips, DumpReadsADictionaryFromAPipeAndLookupRefusesOne) {
  TempDir dir;
  // "b" opens the row the lookup goes to.
  WriteFile(dir.Path("list.txt"), "b\r\n" + Words(20000));
  ASSERT_EQ(RunBinary(testing::LexiformBinary(), {dir.Path("list.txt"), dir.Path("d.dic")})
                .ExitStatus,
            0);
  const std::string dictionary = ReadFile(dir.Path("d.dic")).value_or("");
  const BinaryRun fromFile = RunBinary(kDump, {dir.Path("d.dic")});
  ASSERT_EQ(fromFile.ExitStatus, 0);
  BinaryOptions piped;
  piped.Stdin = dictionary;
  for (const char* name : {"-", "/dev/stdin"}) {
    SCOPED_TRACE(name);
    BinaryRun run = RunBinary(kDump, {name}, piped);
    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_TRUE(run.Out == fromFile.Out);
    run = RunBinary(kDump, {"--check", name}, piped);
    EXPECT_EQ(run.Out, "ok\n");
    run = RunBinary(kLookup, {name, "baaaaa"}, piped);
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, std::string("lexiform-lookup: ") + name +
                           ": is a pipe or FIFO, which can be read only once; a lookup goes "
                           "back through the dictionary, so save it to a file first\n");
  }
  // A file redirected to standard input can be repositioned.
  const std::string command = "'" + kLookup + "' - baaaaa < '" + dir.Path("d.dic") + "'";
  BinaryRun redirected = RunBinary("/bin/sh", {"-c", command});
  EXPECT_EQ(redirected.ExitStatus, 0) << redirected.Err;
  EXPECT_EQ(redirected.Out, "baaaaa found\n");
}

// A child whose output goes nowhere, ended by `signal` after `delay`.
struct Ended {
  int Status = 0;  // the exit status, or 128 + the signal
};
Ended RunAndSignal(const std::vector<std::string>& argv, int signal,
                   std::chrono::microseconds delay) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd : {0, 1, 2}) ::dup2(null, fd);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::usleep(static_cast<useconds_t>(delay.count()));
  ::kill(pid, signal);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return {WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status)};
}

struct SignalCase {
  const char* what;
  std::vector<std::string> argv;
  std::string target;
  std::string old;       // what the target holds before each run
  std::string complete;  // what a completed run leaves
  int interruptStatus;   // the exit status SIGINT gives
};

// Each signal at moments spread over a run and a little past it: the
// target holds the old file or the whole new one, and no new file is left
// but after KILL.
void SignalAtRandomMoments(const SignalCase& c, const TempDir& dir,
                           const std::vector<std::string>& files) {
  using Clock = std::chrono::steady_clock;
  WriteFile(c.target, c.old);
  const auto start = Clock::now();
  ASSERT_EQ(RunAndSignal(c.argv, 0, std::chrono::microseconds(0)).Status, 0);
  const auto length =
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  ASSERT_TRUE(ReadFile(c.target) == c.complete);
  std::mt19937 random(20261221);
  std::uniform_int_distribution<long> moment(0, length.count() * 6 / 5);
  constexpr int kRunsEach = 6;
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
    for (int i = 0; i < kRunsEach; ++i) {
      const std::chrono::microseconds delay(moment(random));
      SCOPED_TRACE(std::string(c.what) + ", signal " + std::to_string(signal) + " after " +
                   std::to_string(delay.count()) + " us of " + std::to_string(length.count()));
      WriteFile(c.target, c.old);
      const Ended ended = RunAndSignal(c.argv, signal, delay);
      const std::string after = ReadFile(c.target).value_or("(none)");
      EXPECT_TRUE(after == c.old || after == c.complete) << "the file was damaged";
      const int bySignal = signal == SIGINT ? c.interruptStatus : 128 + signal;
      // A signal before the program has set its handler ends it by the
      // signal before it has touched anything.
      EXPECT_TRUE(ended.Status == bySignal || (ended.Status == 0 && after == c.complete) ||
                  (ended.Status == 128 + signal && after == c.old))
          << ended.Status;
      std::vector<std::string> names = dir.Files();
      if (signal == SIGKILL) {
        for (const std::string& name : names) {
          if (name.rfind(".lexiform-", 0) == 0) ::unlink(dir.Path(name).c_str());
        }
        names = dir.Files();
      }
      EXPECT_EQ(names, files) << "a new file was left behind";
    }
  }
}

// Built with AddressSanitizer a program runs several times slower, and
// the signals' moments are as many with fewer words.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kSignalledWords = 200000;
#else
constexpr std::size_t kSignalledWords = 1000000;
#endif

// A list the signals meet in the middle of, and the files a run leaves
// (the compile's; a prepare makes no dictionary).
struct SignalledLists {
  TempDir dir;
  std::string list = Words(kSignalledWords);
  std::vector<std::string> files = {"in.txt", "list.txt", "out.dic", "out.txt"};

  SignalledLists() {
    WriteFile(dir.Path("list.txt"), list);
    // The prepare's input: the same words, shuffled, with LF line ends.
    std::vector<std::string> words;
    for (std::size_t at = 0; at < list.size();) {
      std::size_t end = list.find('\r', at);
      words.push_back(list.substr(at, end - at));
      at = end + 2;
    }
    std::shuffle(words.begin(), words.end(), std::mt19937(7));
    std::string shuffled;
    for (const std::string& w : words) shuffled += w + "\n";
    WriteFile(dir.Path("in.txt"), shuffled);
    WriteFile(dir.Path("out.txt"), "");
  }
};

TEST(Slips, SignalsAtAnyMomentOfACompileDamageNoFile) {
  SignalledLists lists;
  SignalAtRandomMoments({"a large compile",
                         {testing::LexiformBinary(), lists.dir.Path("list.txt"),
                          lists.dir.Path("out.dic")},
                         lists.dir.Path("out.dic"),
                         testing::OldDictionary(),
                         Compiled(lists.list),
                         255},
                        lists.dir, lists.files);
}

TEST(Slips, SignalsAtAnyMomentOfAPrepareDamageNoFile) {
  SignalledLists lists;
  lists.files = {"in.txt", "list.txt", "out.txt"};
  BinaryRun prepared = RunBinary(kPrepare, {"-q", lists.dir.Path("in.txt"), "-"});
  ASSERT_EQ(prepared.ExitStatus, 0);
  SignalAtRandomMoments({"a large prepare",
                         {kPrepare, "-q", lists.dir.Path("in.txt"), lists.dir.Path("out.txt")},
                         lists.dir.Path("out.txt"),
                         "old\r\n",
                         prepared.Out,
                         128 + SIGINT},
                        lists.dir, lists.files);
}

}  // namespace
}  // namespace lexiform
