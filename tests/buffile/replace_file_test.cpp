// The file-replacement facility through the fake seam: every service of a
// replacement failed in turn leaves the old file as it was or the new one
// complete, and never a new file behind; the refusals; what is kept of
// the old file; the direct ways (a device, a directory that takes no new
// file, standard output as a stream).
#include "buffile/replace_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "buffile/interrupt_cleanup.h"
#include "tests/support/fake_os.h"

namespace lexiform {
namespace {

using testing::FakeOs;
using testing::OsCall;
using testing::OsCallRecord;
using testing::ToString;

const std::string kOld = "the old file\r\n";
const std::string kNew = "the whole new file\r\n";

// Writes `bytes` through the replacement's handle.
Status WriteAll(const ReplacedFile& file, const std::string& bytes) {
  std::uint16_t put = 0;
  Status status = CurrentOsServices().Write(file.Handle(), bytes.data(),
                                            static_cast<std::uint16_t>(bytes.size()), &put);
  // A short write without an error counts as a full disk, so callers need only look at the status.
  if (status == 0 && put != bytes.size()) status = ENOSPC;
  return status;
}

// One whole replacement: true when it was committed.
bool Replace(const std::string& name, const ReplaceRules& rules, const std::string& bytes) {
  // On an early return the object is destroyed without a commit; the tests then check that its new
  // file, handle and notes are gone.
  ReplacedFile file;
  if (!file.Begin(name, rules)) return false;
  if (WriteAll(file, bytes) != 0) return false;
  return file.Commit();
}

// Reading one byte adds a service call to the judged scenario, so that failure is tried too. The
// read's status is passed on in the verdict; the null text means no refusal.
ReplaceVerdict ReadsAndAccepts(OsHandle handle, const FileIdentity&) {
  char byte;
  std::uint16_t got = 0;
  return {CurrentOsServices().Read(handle, &byte, 1, &got), nullptr};
}

struct Scenario {
  const char* what;
  bool oldExists;
  bool judged;
};

// Each call of a fault-free replacement failed in turn, and every call
// from it on.
TEST(ReplacedFile, EachFailedServiceLeavesTheOldFileOrTheWholeNewOne) {
  const Scenario scenarios[] = {
      {"an old file, judged", true, true},
      {"an old file", true, false},
      {"no old file", false, false},
  };
  for (const Scenario& scenario : scenarios) {
    auto setUp = [&](FakeOs& os) {
      os.SetDirectory("dir");
      if (scenario.oldExists) {
        os.SetFile("dir/out", kOld);
        os.SetPermissions("dir/out", 0640);
        os.SetOwner("dir/out", 7, 8);
      }
    };
    ReplaceRules rules;
    if (scenario.judged) rules.Judge = ReadsAndAccepts;
    // The fault-free run records its calls; their number bounds k, and call k of a later run is
    // the same service as entry k - 1 here, since both runs agree up to the failure.
    std::vector<OsCallRecord> reference;
    {
      FakeOs os;
      setUp(os);
      ASSERT_TRUE(Replace("dir/out", rules, kNew)) << scenario.what;
      reference = os.Calls();
    }
    // A single failure tests the cleanup that follows it; failing everything from call k on makes
    // the cleanup fail as well.
    for (bool onward : {false, true}) {
      for (std::size_t k = 1; k <= reference.size(); ++k) {
        SCOPED_TRACE(std::string(scenario.what) + (onward ? ", from call " : ", call ") +
                     std::to_string(k));
        FakeOs os;
        setUp(os);
        if (onward) {
          os.FailFrom(k, EIO);
        } else {
          os.FailCall(k, EIO);
        }
        const bool done = Replace("dir/out", rules, kNew);
        // A failed close has still released the handle, and a new file
        // may stay only where its removal was made to fail.
        bool closeFailed = false;
        bool removalFailed = false;
        // Looks at what really failed in this run, because after the first failure the calls no
        // longer need to follow the reference.
        for (const OsCallRecord& call : os.Calls()) {
          closeFailed |= call.Call == OsCall::Close && call.Failed;
          removalFailed |= call.Call == OsCall::RemoveAt && call.Failed;
        }
        std::vector<std::string> names = {"dir"};
        // The target must exist after a commit or where it existed before, and otherwise not at
        // all; the list is compared whole, so a leftover temporary name also fails.
        if (done || scenario.oldExists) names.push_back("dir/out");
        if (!removalFailed) {
          EXPECT_EQ(os.Names(), names) << "a new file was left behind";
        }
        if (done) {
          EXPECT_EQ(ToString(os.File("dir/out")), kNew);
        } else if (scenario.oldExists) {
          EXPECT_EQ(ToString(os.File("dir/out")), kOld);
        }
        // The owner and permissions must match in both outcomes. So when giving the new file its
        // owner fails with EIO, the replacement must not be committed.
        if (scenario.oldExists && os.Exists("dir/out")) {
          EXPECT_EQ(os.PermissionsOf("dir/out"), 0640);
          EXPECT_EQ(os.OwnerOf("dir/out"), (std::pair<std::uint32_t, std::uint32_t>{7, 8}));
        }
        if (!closeFailed) {
          EXPECT_EQ(os.OpenHandles(), 0u);
        }
        // Noted files and held interrupts are state outside the object, so each run, failed ones
        // included, must end with both undone.
        EXPECT_EQ(NotedFileCount(), 0u);
        EXPECT_FALSE(InterruptsAreHeld());
        // Only the directory's sync and close, after the rename, may fail
        // and still leave the new file in place.
        const OsCall failed = reference[k - 1].Call;
        if (done && !onward) {
          EXPECT_TRUE(failed == OsCall::Sync || failed == OsCall::Close) << int(failed);
        }
      }
    }
  }
}

TEST(ReplacedFile, TheNewFileIsSyncedRenamedAndTheDirectorySynced) {
  FakeOs os;
  os.SetFile("dir/out", kOld);
  ASSERT_TRUE(Replace("dir/out", {}, kNew));
  EXPECT_EQ(os.Synced(), (std::vector<std::string>{"dir/.lexiform-000000", "dir"}));
  std::vector<OsCall> order;
  for (const OsCallRecord& call : os.Calls()) {
    if (call.Call == OsCall::Sync || call.Call == OsCall::RenameAt) order.push_back(call.Call);
  }
  // The data must reach the disk before the name points to it, or a crash could leave the name on
  // an incomplete file. The second sync makes the rename itself last.
  EXPECT_EQ(order, (std::vector<OsCall>{OsCall::Sync, OsCall::RenameAt, OsCall::Sync}));
  // Everything after the look at the name goes through the directory.
  for (const OsCallRecord& call : os.Calls()) {
    EXPECT_NE(call.Call, OsCall::CreateUnique);
    EXPECT_NE(call.Call, OsCall::Rename);
    EXPECT_NE(call.Call, OsCall::Remove);
  }
}

// The new file's name has a fixed length, so a name of the longest length
// a directory takes can be replaced.
TEST(ReplacedFile, ANameOfTheLongestLengthIsReplaced) {
  FakeOs os;
  const std::string longest = "d/" + std::string(255, 'n');
  os.SetFile(longest, kOld);
  ReplacedFile file;
  ASSERT_TRUE(file.Begin(longest, {}));
  // sizeof counts the closing NUL, hence the minus 1. The name seen above, .lexiform-000000, has
  // 16 characters whatever the target is called.
  EXPECT_EQ(std::string(file.NewFileName()).size(), sizeof ReplacementNameMark - 1);
  ASSERT_EQ(WriteAll(file, kNew), 0);
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(ToString(os.File(longest)), kNew);
}

// Being denied the change of owner is no failure, unlike EIO in the runs above: the replacement is
// committed and the file belongs to the process, 0 and 0 in the fake.
TEST(ReplacedFile, AProcessThatMayNotGiveFilesAwayKeepsThemItsOwn) {
  FakeOs os;
  os.SetFile("out", kOld);
  os.SetOwner("out", 7, 8);
  os.SetPermissions("out", 04755);
  os.MayChangeOwners(false);
  ASSERT_TRUE(Replace("out", {}, kNew));
  EXPECT_EQ(os.OwnerOf("out"), (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
  EXPECT_EQ(os.PermissionsOf("out"), 04755);
}

// The kind decides how a case is read: with None, text or code tells why Begin said no; otherwise
// written names the file to compare, if there is one. A refusal carries a text and code 0, a
// failed service a code and a null text.
struct RuleCase {
  const char* what;
  std::function<void(FakeOs&)> setUp;
  std::string name;
  bool asStream;      // StandardOutputAsStream
  bool refuseStreams;
  bool judgeRefuses;
  // The outcome: refused or failed with this text or code, or done in this way.
  const char* text;
  Status code;
  ReplaceKind kind;
  std::string written;  // the file that holds the new bytes afterwards
};

constexpr char kRefusedByJudge[] = "is not of its kind";
constexpr char kMine[] = "is the program's input";
constexpr char kStreamRefused[] = "is a FIFO";

TEST(ReplacedFile, Rules) {
  const RuleCase cases[] = {
      {"the caller's own file", [](FakeOs& os) { os.SetFile("in", kOld); }, "in", false, false,
       false, kMine, 0, ReplaceKind::None, ""},
      {"a link to the caller's own file",
       [](FakeOs& os) {
         os.SetFile("in", kOld);
         // The names differ, so the refusal has to come from the identity of the file the link
         // leads to.
         os.SetLink("out", "in");
       },
       "out", false, false, false, kMine, 0, ReplaceKind::None, ""},
      {"standard output, refused",
       [](FakeOs& os) {
         os.SetFile("out", kOld);
         os.AttachHandle(StandardOutputHandle, "out");
       },
       "out", false, false, false, "is the same file as standard output", 0, ReplaceKind::None,
       ""},
      {"standard output, written as the stream",
       [](FakeOs& os) {
         os.SetFile("log", kOld);
         os.AttachHandle(StandardOutputHandle, "log");
         // The same sharing as in the case before, but with StandardOutputAsStream set it is
         // accepted, and the link is followed to find it out.
         os.SetLink("stdout", "log");
       },
       "stdout", true, false, false, nullptr, 0, ReplaceKind::StandardOutput, ""},
      {"standard error",
       [](FakeOs& os) {
         os.SetFile("out", kOld);
         // Writing to the stream is allowed for standard output only; the flag is set here and
         // changes nothing.
         os.AttachHandle(StandardErrorHandle, "out");
       },
       "out", true, false, false, "is the same file as standard error", 0, ReplaceKind::None,
       ""},
      {"a device that is standard output too is written directly",
       [](FakeOs& os) {
         // Being the same as standard output is refused for a plain file but not for a device,
         // which is written in place.
         os.SetDevice("tty");
         os.AttachHandle(StandardOutputHandle, "tty");
       },
       "tty", false, false, false, nullptr, 0, ReplaceKind::Direct, "tty"},
      {"a FIFO, refused", [](FakeOs& os) { os.SetStream("fifo"); }, "fifo", false, true, false,
       kStreamRefused, 0, ReplaceKind::None, ""},
      {"a FIFO, written", [](FakeOs& os) { os.SetStream("fifo"); }, "fifo", false, false, false,
       nullptr, 0, ReplaceKind::Direct, "fifo"},
      {"a directory", [](FakeOs& os) { os.SetDirectory("d"); }, "d", false, false, false,
       nullptr, EISDIR, ReplaceKind::None, ""},
      {"a name ending in a slash", [](FakeOs&) {}, "d/", false, false, false, nullptr, EISDIR,
       ReplaceKind::None, ""},
      {"the judge refuses", [](FakeOs& os) { os.SetFile("out", kOld); }, "out", false, false,
       true, kRefusedByJudge, 0, ReplaceKind::None, ""},
      {"an empty file is not judged", [](FakeOs& os) { os.SetFile("out", ""); }, "out", false,
       false, true, nullptr, 0, ReplaceKind::NewFile, "out"},
      {"a file that may not be written",
       [](FakeOs& os) {
         os.SetFile("out", kOld);
         // A rename needs write permission only on the directory, so the old file's own
         // permissions have to be checked or a read-only file would be replaced.
         os.SetPermissions("out", 0444);
       },
       "out", false, false, false, nullptr, EACCES, ReplaceKind::None, ""},
      {"a directory that takes no new file: the file written directly",
       [](FakeOs& os) {
         os.SetFile("ro/out", kOld);
         // No new file can be made beside the old one, so the old one is written in place; the
         // next case shows that without an old file the same directory gives EACCES.
         os.DenyNewNamesIn("ro");
       },
       "ro/out", false, false, false, nullptr, 0, ReplaceKind::Direct, "ro/out"},
      {"a directory that takes no new file, and no file",
       [](FakeOs& os) { os.DenyNewNamesIn("ro"); }, "ro/out", false, false, false, nullptr,
       EACCES, ReplaceKind::None, ""},
      {"an empty name", [](FakeOs&) {}, "", false, false, false, nullptr, ENOENT,
       ReplaceKind::None, ""},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.what);
    FakeOs os;
    os.SetFile("in", kOld);
    // Runs before the identity is taken, since a case may set the file in again.
    c.setUp(os);
    FileIdentity mine;
    {
      OsHandle handle = 0;
      ASSERT_EQ(CurrentOsServices().Open("in", AccessRead, &handle), 0);
      ASSERT_EQ(CurrentOsServices().Identify(handle, &mine), 0);
      CurrentOsServices().Close(handle);
    }
    const std::vector<std::string> before = os.Names();
    RefusedFile refused{mine, kMine};
    ReplaceRules rules;
    rules.Refused = &refused;
    rules.RefusedCount = 1;
    rules.StandardOutputAsStream = c.asStream;
    if (c.refuseStreams) rules.StreamRefusal = kStreamRefused;
    if (c.judgeRefuses) {
      // Set for the empty file too, where Begin must still succeed: the judge is passed over when
      // there are no old bytes.
      rules.Judge = [](OsHandle, const FileIdentity&) {
        return ReplaceVerdict{0, kRefusedByJudge};
      };
    }
    ReplacedFile file;
    const bool begun = file.Begin(c.name, rules);
    EXPECT_EQ(file.Kind(), c.kind);
    if (c.kind == ReplaceKind::None) {
      EXPECT_FALSE(begun);
      EXPECT_EQ(file.FailureCode(), c.code);
      EXPECT_STREQ(file.FailureText(), c.text);
      EXPECT_EQ(os.Names(), before) << "nothing was made";
      continue;
    }
    ASSERT_TRUE(begun);
    if (c.kind == ReplaceKind::StandardOutput) {
      EXPECT_EQ(file.Handle(), StandardOutputHandle);
      EXPECT_TRUE(file.Commit());
      // Nothing is written in this branch, so log must still hold exactly the old bytes after the
      // commit.
      EXPECT_EQ(ToString(os.File("log")), kOld) << "what standard output goes to is not renamed over";
      EXPECT_EQ(os.CountOf(OsCall::RenameAt), 0u);
      continue;
    }
    ASSERT_EQ(WriteAll(file, kNew), 0);
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(ToString(os.File(c.written)), kNew);
    // Only a new file is renamed, and once; a direct write leaves the name alone.
    EXPECT_EQ(os.CountOf(OsCall::RenameAt), c.kind == ReplaceKind::NewFile ? 1u : 0u);
  }
}

// The name given to the caller's own file while the bytes were written:
// the last look refuses it, and the new file goes.
TEST(ReplacedFile, ANameThatBecameARefusedFileIsNotRenamedOver) {
  FakeOs os;
  os.SetFile("in", kOld);
  os.SetFile("out", kOld);
  FileIdentity mine;
  ASSERT_EQ(CurrentOsServices().IdentifyPath("in", false, &mine), 0);
  RefusedFile refused{mine, kMine};
  ReplaceRules rules;
  rules.Refused = &refused;
  rules.RefusedCount = 1;
  ReplacedFile file;
  ASSERT_TRUE(file.Begin("out", rules));
  ASSERT_EQ(WriteAll(file, kNew), 0);
  // Now the name out leads to the file whose identity is refused; Commit has to look again rather
  // than rely on what Begin saw.
  os.MoveFile("in", "out");
  EXPECT_FALSE(file.Commit());
  EXPECT_STREQ(file.FailureText(), kMine);
  EXPECT_EQ(os.Names(), (std::vector<std::string>{"out"}));
  EXPECT_EQ(ToString(os.File("out")), kOld);
}

}  // namespace
}  // namespace lexiform
