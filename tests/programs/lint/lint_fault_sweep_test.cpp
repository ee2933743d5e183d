// The I/O fault sweep of lexiform-lint: the whole check runs in-process once
// for every operating-system call it makes, with that call failing, and
// once with every call from that one on failing, with the positions the
// fake publishes and without them. A failed open or read ends the check
// with exit status 2 and the list's name and reason on standard error, the
// findings reported before it standing and no summary, which would pass
// for the whole list's; a failed close, after the list has been read,
// changes nothing. No fault may pass for a finished check.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "programs/lint/run_lint.h"
#include "tests/support/fake_os.h"
#include "tests/support/fake_process_io.h"

namespace lexiform::lint {
namespace {

using ::lexiform::testing::FakeOs;
using ::lexiform::testing::FakeProcessIo;
using ::lexiform::testing::OsCall;
using ::lexiform::testing::OsCallRecord;

const std::string kList = "list.txt";
constexpr Status kFailure = EIO;

// More than three of the reader's 10,000-byte blocks, with findings at the
// start, in the middle and at the end: runs that end before a read fails
// and runs still open when it does.
std::string SweepList() {
  std::string list = "b\r\n\r\nba\r\nb\r\n";  // an empty line, then out of order
  for (char first = 'c'; first <= 'y'; ++first) {
    list += std::string(1, first) + "\r\n";
    for (int i = 0; i < 120; ++i) {
      list += std::string(1, first) + static_cast<char>('a' + i % 26) +
              std::string(8 + i / 26, static_cast<char>('a' + i % 23)) + "\r\n";
    }
    if (first == 'm') list += "mzzz\r\nma\r\n";  // out of order in the middle
  }
  list += "z\r\nzz\r\nzz\r\nza\nzb\r\n";  // a repeat, an LF alone, out of order
  return list;
}

struct Outcome {
  int Exit = -1;
  std::string Out;
  std::string Err;
  std::vector<OsCallRecord> Calls;
};

template <typename Plan>
Outcome Lint(bool published, Plan plan) {
  FakeOs os;
  if (!published) os.PublishNoPositions();
  os.SetFile(kList, SweepList());
  plan(os);
  FakeProcessIo io;
  const char* argv[] = {"lexiform-lint", "--max-findings", "0", kList.c_str()};
  Outcome out;
  out.Exit = RunLint(4, argv, io);
  out.Out = io.Out;
  out.Err = io.Err;
  out.Calls = os.Calls();
  return out;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The reference's findings, without its summary lines.
std::vector<std::string> FindingsOf(const std::string& out) {
  std::vector<std::string> findings;
  for (const std::string& line : LinesOf(out)) {
    if (line.rfind(kList + ":", 0) == 0 && line.size() > kList.size() + 1 &&
        std::isdigit(static_cast<unsigned char>(line[kList.size() + 1]))) {
      findings.push_back(line);
    }
  }
  return findings;
}

void ExpectFailedCheck(const Outcome& run, const Outcome& reference, const std::string& what) {
  EXPECT_EQ(run.Exit, LintExitTrouble) << what;
  EXPECT_EQ(run.Err, "lexiform-lint: " + kList + ": " + std::strerror(kFailure) + "\n") << what;
  // The findings before the failure, in the reference's order, and nothing
  // else: no summary.
  const std::vector<std::string> lines = LinesOf(run.Out);
  const std::vector<std::string> findings = FindingsOf(reference.Out);
  ASSERT_LE(lines.size(), findings.size()) << what << "\n" << run.Out;
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], findings[i]) << what;
}

class LintFaultSweep : public ::testing::TestWithParam<bool> {};

TEST_P(LintFaultSweep, EveryFailedCallEndsTheCheckOrChangesNothing) {
  const bool published = GetParam();
  const Outcome reference = Lint(published, [](FakeOs&) {});
  ASSERT_EQ(reference.Exit, LintExitProblems) << reference.Out << reference.Err;
  ASSERT_EQ(reference.Err, "");
  std::size_t reads = 0;
  for (const OsCallRecord& call : reference.Calls) reads += call.Call == OsCall::Read;
  ASSERT_GE(reads, 4u) << "the list crosses several blocks";

  for (std::size_t k = 1; k <= reference.Calls.size(); ++k) {
    const OsCall call = reference.Calls[k - 1].Call;
    const std::string what = "call " + std::to_string(k) + " of " +
                             std::to_string(reference.Calls.size()) +
                             (published ? "" : ", no positions published");
    for (bool from : {false, true}) {
      const Outcome run = Lint(published, [&](FakeOs& os) {
        if (from) {
          os.FailFrom(k, kFailure);
        } else {
          os.FailCall(k, kFailure);
        }
      });
      const std::string plan = what + (from ? ", and every later call" : "");
      if (call == OsCall::Close && !from) {
        // A pass over the list has read it to its end: nothing is lost. (A
        // list with words out of order is read a second time, so a close
        // with every later call failing can end the second reading.)
        EXPECT_EQ(run.Exit, reference.Exit) << plan;
        EXPECT_EQ(run.Out, reference.Out) << plan;
        EXPECT_EQ(run.Err, "") << plan;
      } else if (call == OsCall::Open || call == OsCall::Read) {
        ExpectFailedCheck(run, reference, plan);
      } else if (run.Exit != reference.Exit || run.Out != reference.Out || !run.Err.empty()) {
        // Any other call either did not matter or ends the check the same way.
        ExpectFailedCheck(run, reference, plan);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Positions, LintFaultSweep, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? std::string("Published")
                                             : std::string("NotPublished");
                         });

}  // namespace
}  // namespace lexiform::lint
