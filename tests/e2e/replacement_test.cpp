// The lexiform binary and the files it is given, when runs fail or meet
// each other: a failed run leaves the old dictionary exactly as it was and
// no file of its own behind; a dictionary is never written over the word
// list or into the file of standard output; two runs on one name leave one
// complete dictionary; a file-size limit and a non-blocking standard output
// end as they should. Each case names the message, the exit status and the
// state of every file afterwards.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "driver/console.h"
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

const std::string kOld = testing::OldDictionary();

// A list of `count` distinct counted words.
std::string Words(int count, char first = 'b') {
  std::string list;
  for (int i = 0; i < count; ++i) {
    list += std::string{first, static_cast<char>('a' + i / 676 % 26),
                        static_cast<char>('a' + i / 26 % 26),
                        static_cast<char>('a' + i % 26)} + "s\r\n";
  }
  return list;
}

// What `list` compiles to, from a run on a fresh name.
std::string Reference(const std::string& list) {
  TempDir dir;
  WriteFile(dir.Path("list.txt"), list);
  BinaryRun run = RunBinary(testing::LexiformBinary(), {dir.Path("list.txt"), dir.Path("d")});
  EXPECT_EQ(run.ExitStatus, 0);
  return ReadFile(dir.Path("d")).value_or("(none)");
}

std::uint32_t Permissions(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

// The names a case may use, in a directory of its own: LIST (the word
// list), DICT (the dictionary), DIR (a directory), MISSING (no file) and
// NODIR (a name in a missing directory).
class CaseFiles {
 public:
  std::string List() const { return dir_.Path("list.txt"); }
  std::string Dict() const { return dir_.Path("out.dic"); }
  std::vector<std::string> Files() const { return dir_.Files(); }
  // `text` with every placeholder replaced by its path.
  std::string Expand(std::string text) const {
    const std::pair<std::string, std::string> names[] = {
        {"LIST", List()},       {"DICT", Dict()}, {"DIR", dirOnly_.Dir()},
        {"MISSING", dir_.Path("missing.txt")}, {"NODIR", dir_.Path("no/out.dic")}};
    for (const auto& [from, to] : names) {
      for (std::size_t at = text.find(from); at != std::string::npos;
           at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
      }
    }
    return text;
  }

 private:
  TempDir dir_;
  TempDir dirOnly_;
};

// What a case leaves in the dictionary's place.
enum class After { Old, New, Untouched };

struct FileCase {
  const char* what;
  std::string list;
  // Puts the old dictionary (or whatever the name holds) in place.
  std::function<void(const CaseFiles&)> setUp;
  std::vector<std::string> args;
  BinaryOptions options;
  int exitStatus;
  // After the banner; "..." at the start leaves out what comes before the
  // last line.
  std::string console;
  std::string err;
  After after;
  std::vector<std::string> files;  // the directory afterwards
};

constexpr char kAnyBefore[] = "...";

void OldDictionary(const CaseFiles& files) {
  WriteFile(files.Dict(), kOld);
  ::chmod(files.Dict().c_str(), 0604);
}
void Nothing(const CaseFiles&) {}

BinaryOptions Limit(unsigned long bytes) {
  BinaryOptions options;
  options.FileSizeLimit = bytes;
  return options;
}
BinaryOptions StdoutTo(const std::string& path) {
  BinaryOptions options;
  options.StdoutPath = path;
  return options;
}

// The permissions a new file gets here.
std::uint32_t NewFilePermissions() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

TEST(Replacement, EachFailureLeavesTheOldDictionary) {
  const std::string many = Words(3000);
  const std::vector<std::string> listAndDict = {"list.txt", "out.dic"};
  const FileCase cases[] = {
      {"a directory as the list", "", OldDictionary, {"DIR", "DICT"}, {}, 1,
       "Could not read DIR\r\n", "lexiform: DIR: Is a directory\n", After::Old, listAndDict},
      {"an invalid character", "be\r\nb\xA9\r\n", OldDictionary, {"LIST", "DICT"}, {}, 1,
       "Invalid character in word 2\r\n", "", After::Old, listAndDict},
      {"a missing list", "", OldDictionary, {"MISSING", "DICT"}, {}, 1,
       "Could not open MISSING\r\n", "lexiform: MISSING: No such file or directory\n",
       After::Old, listAndDict},
      {"a complete run keeps the permissions", many, OldDictionary, {"LIST", "DICT"}, {}, 0,
       CompletedConsole(3000).substr(kBannerLine.size()), "", After::New, listAndDict},
      {"a new dictionary", "be\r\n", Nothing, {"LIST", "DICT"}, {}, 0, ClosingLine(1), "",
       After::New, listAndDict},
      // A file-size limit: the write fails instead of the process dying.
      {"no file may grow (ulimit -f 0)", "be\r\n", OldDictionary, {"LIST", "DICT"},
       Limit(0), 1, ClosingLine(1) + "Could not write DICT\r\n",
       "lexiform: DICT: File too large\n", After::Old, listAndDict},
      {"a limit reached in the middle", many, OldDictionary, {"LIST", "DICT"},
       Limit(10000), 1, std::string(kAnyBefore) + "Could not write DICT\r\n",
       "lexiform: DICT: File too large\n", After::Old, listAndDict},
      // The same file as the list, by any name.
      {"the dictionary is the list", "be\r\n", Nothing, {"LIST", "LIST"}, {}, 1,
       "Could not open LIST\r\n", "lexiform: LIST: is the word list\n", After::Untouched,
       {"list.txt"}},
      {"a link to the list", "be\r\n",
       [](const CaseFiles& f) { ::symlink("list.txt", f.Dict().c_str()); }, {"LIST", "DICT"},
       {}, 1, "Could not open DICT\r\n", "lexiform: DICT: is the word list\n",
       After::Untouched, listAndDict},
      {"a hard link to the list", "be\r\n",
       [](const CaseFiles& f) { ::link(f.List().c_str(), f.Dict().c_str()); },
       {"LIST", "DICT"}, {}, 1, "Could not open DICT\r\n",
       "lexiform: DICT: is the word list\n", After::Untouched, listAndDict},
      // lexiform list /dev/stdout > out.dic: the console goes to the file,
      // and the dictionary may not.
      {"the dictionary is standard output", "be\r\n", Nothing, {"LIST", "/dev/stdout"},
       StdoutTo("DICT"), 1, "",
       "lexiform: /dev/stdout: is the same file as standard output\n", After::Untouched,
       listAndDict},
      {"a dictionary in a missing directory", "be\r\n", Nothing, {"LIST", "NODIR"}, {}, 1,
       "Could not open NODIR\r\n", "lexiform: NODIR: No such file or directory\n",
       After::Untouched, {"list.txt"}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    CaseFiles files;
    WriteFile(files.List(), c.list);
    c.setUp(files);
    const std::uint32_t oldPermissions = Permissions(files.Dict());
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(files.Expand(a));
    BinaryOptions options = c.options;
    if (options.StdoutPath) options.StdoutPath = files.Expand(*options.StdoutPath);
    BinaryRun run = RunBinary(testing::LexiformBinary(), args, options);

    EXPECT_EQ(run.ExitStatus, c.exitStatus);
    EXPECT_EQ(run.Err, files.Expand(c.err));
    const std::string console = files.Expand(c.console);
    if (options.StdoutPath) {
      EXPECT_EQ(ReadFile(*options.StdoutPath), kBannerLine + "Could not open /dev/stdout\r\n");
    } else if (console.rfind(kAnyBefore, 0) == 0) {
      const std::string line = console.substr(sizeof kAnyBefore - 1);
      ASSERT_GE(run.Out.size(), line.size());
      EXPECT_EQ(run.Out.substr(run.Out.size() - line.size()), line);
      EXPECT_EQ(run.Out.rfind(kBannerLine, 0), 0u);
    } else {
      EXPECT_EQ(run.Out, kBannerLine + console);
    }
    EXPECT_EQ(files.Files(), c.files) << "the run left a file of its own";
    EXPECT_EQ(ReadFile(files.List()), c.list) << "the word list is never touched";
    switch (c.after) {
      case After::Old:
        EXPECT_EQ(ReadFile(files.Dict()), kOld);
        EXPECT_EQ(Permissions(files.Dict()), 0604u);
        break;
      case After::New:
        EXPECT_TRUE(ReadFile(files.Dict()) == Reference(c.list)) << "the dictionary differs";
        EXPECT_EQ(Permissions(files.Dict()),
                  oldPermissions != 0 ? oldPermissions : NewFilePermissions());
        break;
      case After::Untouched:
        break;
    }
  }
}

// Two runs on one name, at once and over and over: each ends well, and
// the name holds one of the two complete dictionaries.
TEST(Replacement, TwoRunsOnOneNameLeaveOneCompleteDictionary) {
  const std::string lists[2] = {Words(20000, 'b'), Words(15000, 'c')};
  const std::string expected[2] = {Reference(lists[0]), Reference(lists[1])};
  TempDir dir;
  WriteFile(dir.Path("one.txt"), lists[0]);
  WriteFile(dir.Path("two.txt"), lists[1]);
  constexpr int kTries = 5;
  for (int i = 0; i < kTries; ++i) {
    SCOPED_TRACE(i);
    BinaryRun runs[2];
    std::thread second([&] {
      runs[1] = RunBinary(testing::LexiformBinary(), {dir.Path("two.txt"), dir.Path("x.dic")});
    });
    runs[0] = RunBinary(testing::LexiformBinary(), {dir.Path("one.txt"), dir.Path("x.dic")});
    second.join();
    EXPECT_EQ(runs[0].ExitStatus, 0);
    EXPECT_EQ(runs[1].ExitStatus, 0);
    std::string result = ReadFile(dir.Path("x.dic")).value_or("(none)");
    EXPECT_TRUE(result == expected[0] || result == expected[1]) << "a mixed dictionary";
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"one.txt", "two.txt", "x.dic"}));
  }
}

// An interrupt removes the new file and leaves the old dictionary.
TEST(Replacement, InterruptRemovesTheNewFile) {
  TempDir dir;
  // The list is a FIFO that the test holds open, so the run is still
  // reading it, its new file made, when the interrupt comes.
  const std::string list = dir.Path("list.fifo");
  ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
  WriteFile(dir.Path("out.dic"), kOld);
  BinaryOptions options;
  bool sawNewFile = false;
  options.OnFirstOutput = [&](int pid) {
    int fd = ::open(list.c_str(), O_WRONLY);
    const std::string words = Words(3000);
    if (fd >= 0 && ::write(fd, words.data(), words.size()) < 0) ADD_FAILURE() << "write";
    for (int wait = 0; wait < 100000 && !sawNewFile; ++wait) {
      sawNewFile = dir.Files().size() > 2;
      if (!sawNewFile) ::usleep(100);
    }
    ::kill(pid, SIGINT);
    if (fd >= 0) ::close(fd);
  };
  BinaryRun run = RunBinary(testing::LexiformBinary(), {list, dir.Path("out.dic")}, options);
  ASSERT_TRUE(sawNewFile);
  EXPECT_EQ(run.ExitStatus, ExitInterrupted);
  EXPECT_EQ(ReadFile(dir.Path("out.dic")), kOld);
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"list.fifo", "out.dic"}));
}

// A link to the dictionary's directory switched to another directory
// while the run goes on: the new file was made in the directory looked at,
// and is renamed there or, on SIGTERM, removed there; the other directory
// gets nothing.
TEST(Replacement, ADirectorySwitchedDuringTheRunSendsNothingElsewhere) {
  for (int signal : {0, SIGTERM}) {
    SCOPED_TRACE(signal);
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.Path("one").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir.Path("two").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("one", dir.Path("here").c_str()), 0);
    WriteFile(dir.Path("one/out.dic"), kOld);
    const std::string list = dir.Path("list.fifo");
    ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
    const std::string words = Words(3000);
    BinaryOptions options;
    bool sawNewFile = false;
    options.OnFirstOutput = [&](int pid) {
      int fd = ::open(list.c_str(), O_WRONLY);
      // The run has made its new file once it reads the list.
      for (int wait = 0; wait < 100000 && !sawNewFile; ++wait) {
        sawNewFile = TempDir::FilesIn(dir.Path("one")).size() == 2;
        if (!sawNewFile) ::usleep(100);
      }
      ::unlink(dir.Path("here").c_str());
      ::symlink("two", dir.Path("here").c_str());
      if (signal != 0) {
        ::kill(pid, signal);
      } else if (fd >= 0 && ::write(fd, words.data(), words.size()) < 0) {
        ADD_FAILURE() << "write";
      }
      if (fd >= 0) ::close(fd);
    };
    BinaryRun run =
        RunBinary(testing::LexiformBinary(), {list, dir.Path("here/out.dic")}, options);
    EXPECT_TRUE(sawNewFile);
    EXPECT_EQ(TempDir::FilesIn(dir.Path("one")), std::vector<std::string>{"out.dic"});
    EXPECT_EQ(TempDir::FilesIn(dir.Path("two")), std::vector<std::string>{});
    if (signal == 0) {
      EXPECT_EQ(run.ExitStatus, 0);
      EXPECT_TRUE(ReadFile(dir.Path("one/out.dic")) == Reference(words));
    } else {
      EXPECT_EQ(run.ExitStatus, 128 + signal);
      EXPECT_TRUE(ReadFile(dir.Path("one/out.dic")) == kOld);
    }
  }
}

// A FIFO as the dictionary is refused before anything is written: the
// index goes to the start of the file once every record is written,
// which a FIFO cannot take. The reader, open before the run, gets no
// byte. The null device, which can be repositioned, is still written.
TEST(Replacement, FifoIsRefusedBeforeAnyRecord) {
  const std::string list = Words(3000);
  TempDir dir;
  WriteFile(dir.Path("list.txt"), list);
  const std::string fifo = dir.Path("out.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  BinaryRun run = RunBinary(testing::LexiformBinary(), {dir.Path("list.txt"), fifo});
  char byte;
  const ssize_t got = ::read(fd, &byte, 1);
  ::close(fd);
  EXPECT_LE(got, 0) << "a record reached the FIFO";
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(run.Err, "lexiform: " + fifo +
                         ": is a pipe or FIFO; a dictionary's index is written at its start "
                         "once every record is, so it needs a file\n");
  EXPECT_EQ(run.Out, kBannerLine + "Could not open " + fifo + "\r\n");
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"list.txt", "out.fifo"}));

  BinaryRun null = RunBinary(testing::LexiformBinary(), {dir.Path("list.txt"), "/dev/null"});
  EXPECT_EQ(null.ExitStatus, 0);
  EXPECT_EQ(null.Err, "");
  EXPECT_EQ(null.Out, CompletedConsole(3000));
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"list.txt", "out.fifo"}));
}

// A standard output left non-blocking by the parent, read slowly: the
// console waits for the reader, and every byte arrives.
TEST(Replacement, NonBlockingStandardOutputWaitsForTheReader) {
  const std::string list = Words(40000);
  TempDir dir;
  WriteFile(dir.Path("list.txt"), list);
  BinaryOptions options;
  options.NonBlockingSlowStdout = true;
  BinaryRun run =
      RunBinary(testing::LexiformBinary(), {dir.Path("list.txt"), dir.Path("out.dic")}, options);
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(run.Out, CompletedConsole(40000));
  EXPECT_TRUE(ReadFile(dir.Path("out.dic")) == Reference(list));
}

}  // namespace
}  // namespace lexiform
