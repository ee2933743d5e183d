// The I/O fault sweep: the whole compile runs in-process once for every
// operating-system call it makes, with that call failing, with a write
// taking only part of its bytes, and with every call from that one on
// failing. Each run must end in exactly the outcome the failed call calls
// for: the dictionary of the fault-free run with exit status 0 where the
// call's result is not needed, otherwise exit status 1 with the message
// that names the right file and its reason on standard error, the old
// dictionary as it was and no new file left behind. No fault may pass for
// a finished dictionary. The sweep runs once with the positions the fake
// publishes, as production has them, and once without, so that every
// position the compiler asks for is a call that can fail.
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/console.h"
#include "tests/support/compiler_run.h"
#include "tests/support/fake_os.h"
#include "tests/support/old_dictionary.h"

namespace lexiform {
namespace {

using testing::Bytes;
using testing::FakeProcessIo;
using testing::FakeOs;
using testing::OsCall;
using testing::OsCallRecord;

const std::string kList = "list.txt";
// The dictionary's name is a link, so that following it is swept too.
const std::string kDictionary = "words.dic";
const std::string kTarget = "real/words.dic";
const std::string kOldDictionary = testing::OldDictionary();
constexpr std::uint16_t kOldPermissions = 0640;
// Both files must cross several loads of the driver's 9980-byte buffers:
// more than two full buffers makes at least three loads. Every word costs
// one call (the position of its record) and run k goes about k calls far,
// so the sweep grows with the square of the list; the list holds just
// enough words for that.
constexpr std::size_t kFullBuffers = 2;
constexpr std::size_t kBufferBytes = 9980;
constexpr int kWords = 760;
constexpr Status kFailure = EIO;
constexpr Status kLaterFailure = ENOSPC;

// A deterministic list of mostly long words that share little with their
// neighbours, so that records are long and the dictionary grows as fast
// as the list. Among them: one-letter words that open rows, plurals,
// accented bytes, empty and over-long lines, CR-only line ends, and a last
// line without a line end.
Bytes SweepList() {
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  std::string list;
  char rowLetter = 'b';
  std::string previous;
  for (int i = 0; i < kWords; ++i) {
    std::string word;
    if (i % 97 == 50 && rowLetter <= 'z') {
      word = std::string(1, rowLetter++);
    } else if (i % 23 == 11 && !previous.empty() && previous.size() < 30) {
      word = previous + "s";
    } else if (i % 131 == 7) {
      word = std::string(31 + next(90), 'q');  // skipped, or taken in pieces
    } else if (i % 59 == 3) {
      word = "";
    } else {
      std::size_t length = 24 + next(7);
      for (std::size_t j = 0; j < length; ++j) {
        word += next(17) == 0 ? static_cast<char>(0x81 + next(0x28))
                              : static_cast<char>('a' + next(26));
      }
    }
    list += word;
    if (i + 1 < kWords) list += i % 7 == 0 ? "\r" : "\r\n";
    previous = word;
  }
  return Bytes(list.begin(), list.end());
}

struct Outcome {
  int exitStatus = -1;
  std::string out;
  std::string err;
  Bytes dictionary;
  std::uint16_t permissions = 0;
  std::vector<std::string> names;
  std::vector<OsCallRecord> calls;
  Bytes listAfter;
};

// What a failed call must lead to: nothing (the run completes as without
// the fault), or the message of one file.
struct Expected {
  bool harmless = false;
  std::string line;  // the last console line, without its line end
  std::string file;  // the file the reason names
};

template <typename Plan>
Outcome Compile(const Bytes& list, bool published, Plan plan) {
  FakeOs os;
  if (!published) os.PublishNoPositions();
  os.SetFile(kList, list);
  os.SetLink(kDictionary, kTarget);
  os.SetFile(kTarget, kOldDictionary);
  os.SetPermissions(kTarget, kOldPermissions);
  plan(os);
  FakeProcessIo io;
  Outcome outcome;
  outcome.exitStatus = testing::RunCompiler(io, {kList, kDictionary});
  outcome.out = io.Out;
  outcome.err = io.Err;
  if (os.Exists(kTarget)) {
    outcome.dictionary = os.File(kTarget);
    outcome.permissions = os.PermissionsOf(kTarget);
  }
  outcome.names = os.Names();
  outcome.calls = os.Calls();
  outcome.listAfter = os.File(kList);
  return outcome;
}

class FaultSweep : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    list_ = new Bytes(SweepList());
    for (bool published : {true, false}) {
      Reference& reference = references_[published];
      reference.outcome = Compile(*list_, published, [](FakeOs&) {});
      for (const OsCallRecord& call : reference.outcome.calls) {
        if (call.Call == OsCall::Read) reference.listHandle = call.Handle;
        if (call.Call == OsCall::Write) reference.dictionaryHandle = call.Handle;
      }
    }
  }
  static void TearDownTestSuite() { delete list_; }

  struct Reference {
    Outcome outcome;
    OsHandle listHandle = 0;
    OsHandle dictionaryHandle = 0;
  };

  // The outcome a failure of reference call `k` (from 1) calls for.
  static Expected ForCall(const Reference& reference, std::size_t k) {
    const std::vector<OsCallRecord>& calls = reference.outcome.calls;
    const OsCallRecord& call = calls[k - 1];
    const Expected openList = {false, CouldNotOpenMessage + kList, kList};
    const Expected openDictionary = {false, CouldNotOpenMessage + kDictionary, kDictionary};
    const Expected writeDictionary = {false, CouldNotWriteMessage + kDictionary, kDictionary};
    // Calls by name, and the identities: before the new file is made they
    // concern opening, after it putting the dictionary in place.
    bool created = false;
    bool renamed = false;
    bool judged = false;
    for (std::size_t j = 0; j + 1 < k; ++j) {
      created |= calls[j].Call == OsCall::CreateUniqueAt;
      renamed |= calls[j].Call == OsCall::RenameAt;
      judged |= calls[j].Call == OsCall::OpenAt;
    }
    // Once the dictionary has its name, the directory's sync and close
    // change nothing that matters.
    if (renamed) return {true, {}, {}};
    switch (call.Call) {
      // The list's open, or the questions about the old dictionary. No
      // close before the new file's concerns the dictionary.
      case OsCall::Open:
        return call.Name == kList ? openList : openDictionary;
      case OsCall::MayWrite:
      case OsCall::MayWriteAt:
      case OsCall::OpenDirectory:
      case OsCall::OpenAt: return openDictionary;
      case OsCall::Close:
        if (!created) return {true, {}, {}};
        break;
      case OsCall::Create:
      case OsCall::CreateUnique:
      case OsCall::CreateUniqueAt:
      case OsCall::SetOwner:
      case OsCall::SetPermissions: return openDictionary;
      case OsCall::Identify:
        return call.Handle == reference.listHandle ? openList : openDictionary;
      case OsCall::IdentifyPath:
      case OsCall::IdentifyAt:
      case OsCall::ReadLink: return created ? writeDictionary : openDictionary;
      case OsCall::Rename:
      case OsCall::RenameAt:
      case OsCall::Sync:
      case OsCall::Remove:
      case OsCall::RemoveAt: return writeDictionary;
      // The old dictionary read to be judged.
      case OsCall::Read:
        if (judged && !created) return openDictionary;
        break;
      default: break;
    }
    if (call.Handle == reference.listHandle) {
      // The list has been read to its end before it is closed.
      if (call.Call == OsCall::Close) return {true, {}, {}};
      return {false, CouldNotReadMessage + kList, kList};
    }
    return writeDictionary;
  }

  // With every call from `k` on failing, the first call whose result is
  // needed decides.
  static Expected FromCall(const Reference& reference, std::size_t k) {
    for (std::size_t j = k; j <= reference.outcome.calls.size(); ++j) {
      Expected expected = ForCall(reference, j);
      if (!expected.harmless) return expected;
    }
    return {true, {}, {}};
  }

  // Checks one faulty run against what the fault calls for.
  static void Check(const Reference& reference, const Outcome& run,
                    const Expected& expected) {
    EXPECT_EQ(run.listAfter, *list_) << "the word list is never changed";
    EXPECT_EQ(run.permissions, kOldPermissions) << "the dictionary's permissions are kept";
    // A new file may stay only where its removal was made to fail.
    bool removalFailed = false;
    for (const OsCallRecord& call : run.calls) {
      removalFailed |= call.Call == OsCall::RemoveAt && call.Failed;
    }
    if (!removalFailed) {
      EXPECT_EQ(run.names, (std::vector<std::string>{kList, kTarget, kDictionary}))
          << "a new file was left behind, or the link replaced";
    }
    const Outcome& clean = reference.outcome;
    if (expected.harmless) {
      EXPECT_EQ(run.exitStatus, ExitSuccess);
      EXPECT_EQ(run.out, clean.out);
      EXPECT_EQ(run.err, "");
      EXPECT_TRUE(run.dictionary == clean.dictionary)
          << "exit 0 with a dictionary that differs";
      return;
    }
    EXPECT_EQ(run.exitStatus, ExitFatal);
    EXPECT_EQ(testing::ToString(run.dictionary), kOldDictionary)
        << "a failed run changed the old dictionary";
    std::string line = expected.line + ConsoleLineEnd;
    ASSERT_GE(run.out.size(), line.size()) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - line.size()), line);
    // Everything before the message is what the fault-free run showed.
    std::string before = run.out.substr(0, run.out.size() - line.size());
    EXPECT_EQ(clean.out.substr(0, before.size()), before);
    // One line on standard error, naming the file.
    std::string reason = "lexiform: " + expected.file + ": ";
    EXPECT_EQ(run.err.substr(0, reason.size()), reason) << run.err;
    EXPECT_GT(run.err.size(), reason.size() + 1);
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }

  static Bytes* list_;
  // By whether the fake publishes positions.
  static Reference references_[2];
};

Bytes* FaultSweep::list_ = nullptr;
FaultSweep::Reference FaultSweep::references_[2];

TEST_F(FaultSweep, ReferenceRunCrossesSeveralBuffersOfBothFiles) {
  for (bool published : {true, false}) {
    const Reference& reference = references_[published];
    const Outcome& clean = reference.outcome;
    EXPECT_EQ(clean.exitStatus, ExitSuccess);
    EXPECT_EQ(clean.err, "");
    EXPECT_GT(list_->size(), kFullBuffers * kBufferBytes);
    EXPECT_GT(clean.dictionary.size(), kFullBuffers * kBufferBytes);
    EXPECT_EQ(clean.permissions, kOldPermissions);
    EXPECT_EQ(clean.names, (std::vector<std::string>{kList, kTarget, kDictionary}));
    EXPECT_NE(reference.listHandle, reference.dictionaryHandle);
    std::size_t reads = 0, writes = 0, renames = 0, links = 0;
    for (const OsCallRecord& call : clean.calls) {
      reads += call.Call == OsCall::Read;
      writes += call.Call == OsCall::Write;
      renames += call.Call == OsCall::RenameAt;
      links += call.Call == OsCall::ReadLink;
    }
    EXPECT_EQ(links, 1u);
    EXPECT_GT(reads, kFullBuffers);
    EXPECT_GT(writes, kFullBuffers);
    EXPECT_EQ(renames, 1u);
    std::cout << "fault sweep: " << clean.calls.size() << " operating-system calls in the"
              << " fault-free run with positions " << (published ? "published" : "asked for")
              << ", list of " << list_->size() << " bytes, dictionary of "
              << clean.dictionary.size() << " bytes\n";
  }
  EXPECT_TRUE(references_[0].outcome.dictionary == references_[1].outcome.dictionary);
  EXPECT_GT(references_[0].outcome.calls.size(), references_[1].outcome.calls.size())
      << "without published positions the offsets of the index entries are asked for";
}

// The kinds of fault applied at each call k.
struct FaultKind {
  const char* what;
  bool writesOnly;
  bool fromHereOn;
  void (*apply)(FakeOs& os, std::size_t k, const OsCallRecord& call);
  // The sweep of one kind is split into shards that run side by side: shard
  // s takes every k with k % shards == s.
  std::size_t shards;
};

const FaultKind kFaultKinds[] = {
    {"CallFails", false, false,
     [](FakeOs& os, std::size_t k, const OsCallRecord&) { os.FailCall(k, kFailure); },
     4},
    {"WriteTakesHalf", true, false,
     [](FakeOs& os, std::size_t k, const OsCallRecord& call) {
       os.ShortWriteAt(k, static_cast<std::uint16_t>(call.Amount / 2));
     },
     1},
    {"EveryCallFromHereFails", false, true,
     [](FakeOs& os, std::size_t k, const OsCallRecord&) {
       os.FailFrom(k, kLaterFailure);
     },
     4},
};

struct Shard {
  const FaultKind* kind;
  std::size_t index;
  bool published;
};

void PrintTo(const Shard& shard, std::ostream* out) {
  *out << shard.kind->what << " shard " << shard.index
       << (shard.published ? " published" : " asked");
}

std::vector<Shard> AllShards() {
  std::vector<Shard> shards;
  for (bool published : {true, false}) {
    for (const FaultKind& kind : kFaultKinds) {
      // With published positions a run makes a few dozen calls.
      std::size_t count = published ? 1 : kind.shards;
      for (std::size_t s = 0; s < count; ++s) shards.push_back({&kind, s, published});
    }
  }
  return shards;
}

class FaultSweepShard : public FaultSweep,
                        public ::testing::WithParamInterface<Shard> {};

TEST_P(FaultSweepShard, EachCallK) {
  const FaultKind& kind = *GetParam().kind;
  const bool published = GetParam().published;
  const std::size_t shards = published ? 1 : kind.shards;
  const Reference& reference = references_[published];
  const std::size_t n = reference.outcome.calls.size();
  auto started = std::chrono::steady_clock::now();
  std::size_t runs = 0;
  std::size_t k = GetParam().index == 0 ? shards : GetParam().index;
  for (;; k += shards) {
    // Past the last call the fault never fires; the run shows it by making
    // fewer than k calls, and the sweep ends there.
    const OsCallRecord& call = reference.outcome.calls[std::min(k, n) - 1];
    if (k <= n && kind.writesOnly && call.Call != OsCall::Write) continue;
    SCOPED_TRACE("k = " + std::to_string(k));
    Outcome run = Compile(*list_, published, [&](FakeOs& os) { kind.apply(os, k, call); });
    ++runs;
    if (run.calls.size() < k) break;
    ASSERT_LE(k, n) << "a faulty run made more calls than the fault-free one";
    ASSERT_EQ(run.calls[k - 1].Call, call.Call) << "the runs part before call k";
    Check(reference, run, kind.fromHereOn ? FromCall(reference, k) : ForCall(reference, k));
    if (HasFailure()) return;
  }
  EXPECT_GT(k, n) << "the sweep ended before the last call";
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
  std::cout << "fault sweep " << kind.what << " shard " << GetParam().index << ": "
            << runs << " runs over " << n << " calls in " << took.count() << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FaultSweepShard, ::testing::ValuesIn(AllShards()),
    [](const ::testing::TestParamInfo<Shard>& shard) {
      return std::string(shard.param.kind->what) + "_" +
             (shard.param.published ? "Published_" : "Asked_") +
             std::to_string(shard.param.index);
    });

}  // namespace
}  // namespace lexiform
