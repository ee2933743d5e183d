// How the dictionary takes its name's place, in-process: a new file beside
// the target renamed over it when complete, links followed to their
// target, permissions kept, targets that are not regular files and
// directories that take no new file written directly, and every guard
// that refuses: the word list, standard output, an identity that cannot be
// learned, a list moved to the name while the run went on. Positions near
// the end of the 32-bit range come from the fake, so that 4 GiB files need
// not exist.
#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "buffile/interrupt_cleanup.h"
#include "driver/console.h"
#include "tests/support/compiler_run.h"
#include "tests/support/fake_os.h"
#include "tests/support/old_dictionary.h"
#include "tests/support/generated_lists.h"

#include "lexiform_version.h"

namespace lexiform {
namespace {

using testing::FakeProcessIo;
using testing::FakeOs;
using testing::ManyWords;
using testing::OsCall;
using testing::RunCompiler;
using testing::ToString;

const std::string kBanner = std::string(BannerText) + "\r\n";
const std::string kList = "be\r\nby\r\n";
const std::string kOld = testing::OldDictionary();
const std::string kText = "words\r\nof a list\r\n";
const std::string kNoDictionary =
    "exists and is not a dictionary; give the dictionary another name, or remove the file "
    "first";
constexpr std::uint64_t kLastOffset = 0xFFFFFFFFull;

struct TargetCase {
  const char* what;
  std::function<void(FakeOs&)> setUp;
  std::string dictionary;  // the second argument; the list is "list"
  int exitStatus;
  std::string lastLine;    // the console's last line, "" for a completed run
  std::string err;
  // Every name afterwards, and the file that holds the new dictionary
  // ("" when none does).
  std::vector<std::string> names;
  std::string written;
  std::uint16_t permissions;  // of `written`, or of the kept old file
  bool replaced;              // written through a new file and a rename
};

const TargetCase kTargetCases[] = {
    {"a new dictionary", [](FakeOs&) {}, "dict", 0, "", "", {"dict", "list"}, "dict",
     testing::FakeCreatedPermissions, true},
    {"an old dictionary keeps its permissions",
     [](FakeOs& os) {
       os.SetFile("dict", kOld);
       os.SetPermissions("dict", 0600);
     },
     "dict", 0, "", "", {"dict", "list"}, "dict", 0600, true},
    {"a link: its target is replaced, the link stays",
     [](FakeOs& os) {
       os.SetFile("/d/real.dic", kOld);
       os.SetLink("sub/dict", "/d/link2");
       os.SetLink("/d/link2", "real.dic");
     },
     "sub/dict", 0, "", "", {"/d/link2", "/d/real.dic", "list", "sub/dict"}, "/d/real.dic",
     testing::FakeCreatedPermissions, true},
    {"a dangling link: its target is made",
     [](FakeOs& os) { os.SetLink("dict", "made.dic"); }, "dict", 0, "", "",
     {"dict", "list", "made.dic"}, "made.dic", testing::FakeCreatedPermissions, true},
    {"a link loop", [](FakeOs& os) { os.SetLink("dict", "dict"); }, "dict", 1,
     "Could not open dict", "lexiform: dict: Too many levels of symbolic links\n",
     {"dict", "list"}, "", 0777, false},
    {"a special file is written directly",
     [](FakeOs& os) { os.SetSpecial("dev"); }, "dev", 0, "", "", {"dev", "list"}, "dev",
     testing::FakeCreatedPermissions, false},
    {"a FIFO is refused before anything is written",
     [](FakeOs& os) { os.SetStream("fifo"); }, "fifo", 1, "Could not open fifo",
     "lexiform: fifo: is a pipe or FIFO; a dictionary's index is written at its start once "
     "every record is, so it needs a file\n",
     {"fifo", "list"}, "", 0, false},
    {"an empty file is replaced",
     [](FakeOs& os) {
       os.SetFile("dict", "");
       os.SetPermissions("dict", 0640);
     },
     "dict", 0, "", "", {"dict", "list"}, "dict", 0640, true},
    {"a file that is not a dictionary is refused",
     [](FakeOs& os) { os.SetFile("dict", kText); }, "dict", 1, "Could not open dict",
     "lexiform: dict: " + kNoDictionary + "\n", {"dict", "list"}, "", 0, false},
    {"a file shorter than a dictionary is refused",
     [](FakeOs& os) { os.SetFile("dict", kOld.substr(0, 2704)); }, "dict", 1,
     "Could not open dict", "lexiform: dict: " + kNoDictionary + "\n", {"dict", "list"}, "",
     0, false},
    {"an index entry past the end of the file is refused",
     [](FakeOs& os) {
       std::string bytes = kOld;
       bytes[4] = '\x40';
       bytes[5] = '\x40';
       os.SetFile("dict", bytes);
     },
     "dict", 1, "Could not open dict", "lexiform: dict: " + kNoDictionary + "\n",
     {"dict", "list"}, "", 0, false},
    {"no seed record after the index: refused",
     [](FakeOs& os) { os.SetFile("dict", std::string(2704, '\0') + "abc"); }, "dict", 1,
     "Could not open dict", "lexiform: dict: " + kNoDictionary + "\n", {"dict", "list"}, "",
     0, false},
    {"the old file cannot be read to be judged",
     [](FakeOs& os) {
       os.SetFile("dict", kOld);
       os.FailNth(OsCall::OpenAt, 1, EACCES);
     },
     "dict", 1, "Could not open dict", "lexiform: dict: Permission denied\n",
     {"dict", "list"}, "", 0, false},
    {"a directory that takes no new file: the old file written directly",
     [](FakeOs& os) {
       os.SetFile("ro/dict", kOld);
       os.DenyNewNamesIn("ro");
     },
     "ro/dict", 0, "", "", {"list", "ro/dict"}, "ro/dict", testing::FakeCreatedPermissions,
     false},
    {"a directory that takes no new file, and no old file",
     [](FakeOs& os) { os.DenyNewNamesIn("ro"); }, "ro/dict", 1, "Could not open ro/dict",
     "lexiform: ro/dict: Permission denied\n", {"list"}, "", 0, false},
    {"the dictionary is the word list", [](FakeOs&) {}, "list", 1, "Could not open list",
     "lexiform: list: is the word list\n", {"list"}, "", 0, false},
    {"the dictionary is a link to the word list",
     [](FakeOs& os) { os.SetLink("dict", "list"); }, "dict", 1, "Could not open dict",
     "lexiform: dict: is the word list\n", {"dict", "list"}, "", 0, false},
    {"the dictionary is standard output",
     [](FakeOs& os) {
       os.SetFile("dict", kOld);
       os.AttachHandle(StandardOutputHandle, "dict");
     },
     "dict", 1, "Could not open dict", "lexiform: dict: is the same file as standard output\n",
     {"dict", "list"}, "", testing::FakeCreatedPermissions, false},
    {"the dictionary is standard error",
     [](FakeOs& os) {
       os.SetFile("dict", kOld);
       os.AttachHandle(StandardErrorHandle, "dict");
     },
     "dict", 1, "Could not open dict", "lexiform: dict: is the same file as standard error\n",
     {"dict", "list"}, "", testing::FakeCreatedPermissions, false},
    {"the dictionary's identity cannot be learned",
     [](FakeOs& os) {
       os.SetFile("dict", kOld);
       os.FailNth(OsCall::IdentifyPath, 1, EIO);
     },
     "dict", 1, "Could not open dict", "lexiform: dict: Input/output error\n",
     {"dict", "list"}, "", testing::FakeCreatedPermissions, false},
    {"the list's identity cannot be learned",
     [](FakeOs& os) { os.FailNth(OsCall::Identify, 1, EIO); }, "dict", 1,
     "Could not open list", "lexiform: list: Input/output error\n", {"list"}, "", 0, false},
    {"the list is moved to the dictionary's name before the rename",
     [](FakeOs& os) {
       os.SetFile("dict", kOld);
       // The second look in the directory is the one before the rename.
       os.BeforeNth(OsCall::IdentifyAt, 2, [](FakeOs& o) { o.MoveFile("list", "dict"); });
     },
     "dict", 1, "Could not write dict", "lexiform: dict: is the word list\n", {"dict"}, "",
     testing::FakeCreatedPermissions, false},
    {"the rename fails",
     [](FakeOs& os) {
       os.SetFile("dict", kOld);
       os.FailNth(OsCall::RenameAt, 1, EXDEV);
     },
     "dict", 1, "Could not write dict", "lexiform: dict: Invalid cross-device link\n",
     {"dict", "list"}, "", testing::FakeCreatedPermissions, true},
    {"the permissions cannot be set",
     [](FakeOs& os) {
       os.SetFile("dict", kOld);
       os.FailNth(OsCall::SetPermissions, 1, EPERM);
     },
     "dict", 1, "Could not open dict", "lexiform: dict: Operation not permitted\n",
     {"dict", "list"}, "", testing::FakeCreatedPermissions, false},
    {"a write-protected dictionary is refused, as writing it would be",
     [](FakeOs& os) {
       os.SetFile("dict", kOld);
       os.SetPermissions("dict", 0444);
     },
     "dict", 1, "Could not open dict", "lexiform: dict: Permission denied\n",
     {"dict", "list"}, "", 0444, false},
    {"an empty name", [](FakeOs&) {}, "", 1, "Could not open ",
     "lexiform: : No such file or directory\n", {"list"}, "", 0, false},
};

TEST(DictionaryTarget, EachTarget) {
  for (const TargetCase& c : kTargetCases) {
    SCOPED_TRACE(c.what);
    FakeOs os;
    os.SetFile("list", kList);
    c.setUp(os);
    std::optional<std::string> before;
    if (os.Exists("dict") && os.Exists("list") && os.PermissionsOf("dict") != 0777) {
      before = ToString(os.File("dict"));
    }
    FakeProcessIo io;
    EXPECT_EQ(RunCompiler(io, {"list", c.dictionary}), c.exitStatus);
    const std::string closing = "     2 words.\r\n";
    if (c.lastLine.empty()) {
      EXPECT_EQ(io.Out, kBanner + closing);
    } else {
      const std::string line = c.lastLine + "\r\n";
      ASSERT_GE(io.Out.size(), line.size());
      EXPECT_EQ(io.Out.substr(io.Out.size() - line.size()), line);
    }
    EXPECT_EQ(io.Err, c.err);
    EXPECT_EQ(os.Names(), c.names);
    EXPECT_EQ(os.CountOf(OsCall::RenameAt), c.replaced ? 1u : 0u);
    EXPECT_EQ(NotedFileCount(), 0u) << "nothing is left for an interrupt to remove";
    if (!c.written.empty()) {
      EXPECT_EQ(os.File(c.written).size(), 2704u + 1 + 5);
      EXPECT_EQ(os.PermissionsOf(c.written), c.permissions);
    } else if (before && os.Exists("list")) {
      EXPECT_TRUE(ToString(os.File("dict")) == *before) << "the old file is kept";
    }
    if (c.names == std::vector<std::string>{"dict"}) {
      EXPECT_EQ(ToString(os.File("dict")), kList) << "the moved list is kept";
    }
  }
}

// While the new file exists, an interrupt would remove it; it is made
// with interrupts held, so no interrupt falls between the making and the
// note. It is synced before the rename, and the directory after it.
TEST(DictionaryTarget, TheNewFileIsNotedWhileItExistsAndSynced) {
  FakeOs os;
  os.SetFile("list", ManyWords(500));
  os.SetFile("dir/dict", kOld);
  os.SetOwner("dir/dict", 1000, 100);
  FakeProcessIo io;
  bool held = false;
  std::size_t noted = 0;
  os.BeforeNth(OsCall::CreateUniqueAt, 1, [&](FakeOs&) { held = InterruptsAreHeld(); });
  os.BeforeNth(OsCall::Write, 1, [&](FakeOs& o) {
    noted = NotedFileCount();
    EXPECT_TRUE(o.Exists("dir/.lexiform-000000"));
  });
  EXPECT_EQ(RunCompiler(io, {"list", "dir/dict"}), ExitSuccess);
  EXPECT_TRUE(held);
  EXPECT_EQ(noted, 1u);
  EXPECT_EQ(NotedFileCount(), 0u);
  EXPECT_FALSE(InterruptsAreHeld());
  EXPECT_EQ(os.Names(), (std::vector<std::string>{"dir/dict", "list"}));
  EXPECT_EQ(os.Synced(), (std::vector<std::string>{"dir/.lexiform-000000", "dir"}));
  EXPECT_EQ(os.OwnerOf("dir/dict"), (std::pair<std::uint32_t, std::uint32_t>{1000, 100}));
  // A process that may not give a file away keeps it its own.
  FakeProcessIo again;
  os.MayChangeOwners(false);
  EXPECT_EQ(RunCompiler(again, {"list", "dir/dict"}), ExitSuccess);
  EXPECT_EQ(os.OwnerOf("dir/dict"), (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
  EXPECT_EQ(again.Err, "");
}

// A failing standard output ends the run, and the old dictionary stays.
// Time passes so that each progress display is written as it comes and
// write 3 is the second display.
TEST(DictionaryTarget, FailingConsoleKeepsTheOldDictionary) {
  FakeOs os;
  os.SetFile("list", ManyWords(500));
  os.SetFile("dict", kOld);
  FakeProcessIo io;
  io.ClockStep = ProgressIntervalNanoseconds;
  io.FailOutFrom(3, ENOSPC);
  EXPECT_EQ(RunCompiler(io, {"list", "dict"}), ExitDiskFull);
  EXPECT_EQ(os.Names(), (std::vector<std::string>{"dict", "list"}));
  EXPECT_TRUE(ToString(os.File("dict")) == kOld);
}

// Offsets past what 32 bits hold: a dictionary or a list whose bytes
// begin just below 4 GiB.
struct LargeCase {
  const char* what;
  bool listNearTheEnd;
  std::uint64_t distance;  // from the end of the 32-bit range
  std::string lastLine;
  std::string err;
  std::size_t writes;  // of the dictionary, the last one refused
};

TEST(DictionaryTarget, PositionsPastFourGibFail) {
  const std::string tooLarge = "the dictionary format cannot hold a file of 4 GiB or more";
  const LargeCase cases[] = {
      // The overflow comes inside the first 9980-byte buffer: its write
      // is refused, and nothing reaches the file.
      {"dictionary, buffered", false, 9000, "Could not write dict",
       "lexiform: dict: " + tooLarge + "\n", 1},
      {"dictionary, partly written out", false, 15000, "Could not write dict",
       "lexiform: dict: " + tooLarge + "\n", 2},
      {"word list", true, 30000, "Could not read list",
       "lexiform: list: a word list of 4 GiB or more cannot be read\n", 0},
  };
  for (bool published : {true, false}) {
    for (const LargeCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (published ? ", published" : ", asked"));
      FakeOs os;
      if (!published) os.PublishNoPositions();
      os.SetFile("list", ManyWords(8000));
      os.SetFile("dict", kOld);
      if (c.listNearTheEnd) {
        os.SetPositionBase("list", kLastOffset - c.distance);
      } else {
        os.StartNewFilesAt(kLastOffset - c.distance);
      }
      FakeProcessIo io;
      EXPECT_EQ(RunCompiler(io, {"list", "dict"}), ExitFatal);
      const std::string line = c.lastLine + "\r\n";
      ASSERT_GE(io.Out.size(), line.size());
      EXPECT_EQ(io.Out.substr(io.Out.size() - line.size()), line);
      EXPECT_EQ(io.Out.find("words."), std::string::npos) << "the run stopped at once";
      EXPECT_EQ(io.Err, c.err);
      if (!c.listNearTheEnd) {
        EXPECT_EQ(os.CountOf(OsCall::Write), c.writes);
      }
      EXPECT_EQ(os.Names(), (std::vector<std::string>{"dict", "list"}));
      EXPECT_TRUE(ToString(os.File("dict")) == kOld);
    }
  }
}

TEST(DictionaryTarget, HelpAndVersionTouchNoFile) {
  struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--version"}, std::string("lexiform (LEXIFORM) ") + LexiformVersion + "\n"},
      {{"--help"}, "Usage: lexiform text_file dictionary_file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    FakeOs os;
    FakeProcessIo io;
    EXPECT_EQ(RunCompiler(io, c.args), ExitSuccess);
    EXPECT_EQ(io.Out.substr(0, c.out.size()), c.out);
    EXPECT_EQ(io.Out.back(), '\n');
    EXPECT_EQ(io.Err, "");
    EXPECT_EQ(os.CallCount(), 0u);
  }
}

}  // namespace
}  // namespace lexiform
