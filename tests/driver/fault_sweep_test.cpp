// The I/O fault sweep: the whole compile runs in-process once for every
// operating-system call it makes, with that call failing, with a write
// taking only part of its bytes, and with every call from that one on
// failing. Each run must end in exactly the outcome the failed call calls
// for: the dictionary of the fault-free run with exit status 0 where the
// call's result is not needed, otherwise exit status 1 with the message
// that names the right file. No fault may pass for a finished dictionary.
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/console.h"
#include "tests/support/fake_driver_io.h"
#include "tests/support/fake_os.h"

namespace lexiform {
namespace {

using testing::Bytes;
using testing::FakeDriverIo;
using testing::FakeOs;
using testing::OsCall;
using testing::OsCallRecord;

const std::string kList = "list.txt";
const std::string kDictionary = "words.dic";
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
  Bytes dictionary;
  std::vector<OsCallRecord> calls;
  Bytes listAfter;
};

// What a failed call must lead to: nothing (the run completes as without
// the fault), or the message of one file.
struct Expected {
  bool harmless = false;
  std::string line;  // the last console line, without its line end
};

template <typename Plan>
Outcome Compile(const Bytes& list, Plan plan) {
  FakeOs os;
  os.SetFile(kList, list);
  plan(os);
  FakeDriverIo io;
  Outcome outcome;
  outcome.exitStatus = testing::RunCompiler(io, {kList, kDictionary});
  outcome.out = io.Out;
  if (os.Exists(kDictionary)) outcome.dictionary = os.File(kDictionary);
  outcome.calls = os.Calls();
  outcome.listAfter = os.File(kList);
  return outcome;
}

class FaultSweep : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    list_ = new Bytes(SweepList());
    reference_ = new Outcome(Compile(*list_, [](FakeOs&) {}));
    for (const OsCallRecord& call : reference_->calls) {
      if (call.Call == OsCall::Read) listHandle_ = call.Handle;
      if (call.Call == OsCall::Write) dictionaryHandle_ = call.Handle;
    }
  }
  static void TearDownTestSuite() {
    delete list_;
    delete reference_;
  }

  // The outcome a failure of reference call `k` (from 1) calls for.
  static Expected ForCall(std::size_t k) {
    const OsCallRecord& call = reference_->calls[k - 1];
    std::string open = std::string(CouldNotOpenMessage);
    switch (call.Call) {
      case OsCall::Open: return {false, open + call.Name};
      case OsCall::Create: return {false, open + call.Name};
      default: break;
    }
    if (call.Handle == listHandle_) {
      // The list has been read to its end before it is closed.
      if (call.Call == OsCall::Close) return {true, {}};
      return {false, CouldNotReadMessage + kList};
    }
    return {false, CouldNotWriteMessage + kDictionary};
  }

  // With every call from `k` on failing, the first call whose result is
  // needed decides.
  static Expected FromCall(std::size_t k) {
    for (std::size_t j = k; j <= reference_->calls.size(); ++j) {
      Expected expected = ForCall(j);
      if (!expected.harmless) return expected;
    }
    return {true, {}};
  }

  // Checks one faulty run against what the fault calls for.
  static void Check(const Outcome& run, const Expected& expected) {
    EXPECT_EQ(run.listAfter, *list_) << "the word list is never changed";
    if (expected.harmless) {
      EXPECT_EQ(run.exitStatus, ExitSuccess);
      EXPECT_EQ(run.out, reference_->out);
      EXPECT_TRUE(run.dictionary == reference_->dictionary)
          << "exit 0 with a dictionary that differs";
      return;
    }
    EXPECT_EQ(run.exitStatus, ExitFatal);
    std::string line = expected.line + ConsoleLineEnd;
    ASSERT_GE(run.out.size(), line.size()) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - line.size()), line);
    // Everything before the message is what the fault-free run showed.
    std::string before = run.out.substr(0, run.out.size() - line.size());
    EXPECT_EQ(reference_->out.substr(0, before.size()), before);
  }

  static Bytes* list_;
  static Outcome* reference_;
  static OsHandle listHandle_;
  static OsHandle dictionaryHandle_;
};

Bytes* FaultSweep::list_ = nullptr;
Outcome* FaultSweep::reference_ = nullptr;
OsHandle FaultSweep::listHandle_ = 0;
OsHandle FaultSweep::dictionaryHandle_ = 0;

TEST_F(FaultSweep, ReferenceRunCrossesSeveralBuffersOfBothFiles) {
  EXPECT_EQ(reference_->exitStatus, ExitSuccess);
  EXPECT_GT(list_->size(), kFullBuffers * kBufferBytes);
  EXPECT_GT(reference_->dictionary.size(), kFullBuffers * kBufferBytes);
  EXPECT_NE(listHandle_, dictionaryHandle_);
  std::size_t reads = 0, writes = 0;
  for (const OsCallRecord& call : reference_->calls) {
    reads += call.Call == OsCall::Read;
    writes += call.Call == OsCall::Write;
  }
  EXPECT_GT(reads, kFullBuffers);
  EXPECT_GT(writes, kFullBuffers);
  std::cout << "fault sweep: " << reference_->calls.size()
            << " operating-system calls in the fault-free run, list of "
            << list_->size() << " bytes, dictionary of "
            << reference_->dictionary.size() << " bytes\n";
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
};

void PrintTo(const Shard& shard, std::ostream* out) {
  *out << shard.kind->what << " shard " << shard.index;
}

std::vector<Shard> AllShards() {
  std::vector<Shard> shards;
  for (const FaultKind& kind : kFaultKinds) {
    for (std::size_t s = 0; s < kind.shards; ++s) shards.push_back({&kind, s});
  }
  return shards;
}

class FaultSweepShard : public FaultSweep,
                        public ::testing::WithParamInterface<Shard> {};

TEST_P(FaultSweepShard, EachCallK) {
  const FaultKind& kind = *GetParam().kind;
  const std::size_t n = reference_->calls.size();
  auto started = std::chrono::steady_clock::now();
  std::size_t runs = 0;
  std::size_t k = GetParam().index == 0 ? kind.shards : GetParam().index;
  for (;; k += kind.shards) {
    // Past the last call the fault never fires; the run shows it by making
    // fewer than k calls, and the sweep ends there.
    const OsCallRecord& call = reference_->calls[std::min(k, n) - 1];
    if (k <= n && kind.writesOnly && call.Call != OsCall::Write) continue;
    SCOPED_TRACE("k = " + std::to_string(k));
    Outcome run = Compile(*list_, [&](FakeOs& os) { kind.apply(os, k, call); });
    ++runs;
    if (run.calls.size() < k) break;
    ASSERT_LE(k, n) << "a faulty run made more calls than the fault-free one";
    ASSERT_EQ(run.calls[k - 1].Call, call.Call) << "the runs part before call k";
    Check(run, kind.fromHereOn ? FromCall(k) : ForCall(k));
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
             std::to_string(shard.param.index);
    });

}  // namespace
}  // namespace lexiform
