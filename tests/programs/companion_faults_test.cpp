// lexiform-dump and lexiform-lookup in-process over the in-memory
// operating system, each call to it failed in turn, once and from then on:
// the run either gives what it gives without the fault (a failed close of
// a file only read loses nothing) or ends with exit status 2, one message
// naming the dictionary and the reason, and no output but a beginning of
// the output of the run without the fault.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "programs/dump/run_dump.h"
#include "programs/lookup/run_lookup.h"
#include "tests/dictionary/record_writer.h"
#include "tests/support/fake_os.h"
#include "tests/support/fake_process_io.h"

namespace lexiform {
namespace {

using Program = int (*)(int, const char* const*, ProcessIo&, TextEncoding);

struct Outcome {
  int Exit = 0;
  std::string Out;
  std::string Err;
  std::size_t Calls = 0;
};

struct Case {
  const char* Name;
  Program Run;
  std::vector<std::string> Args;
  std::string Input;
};

Outcome RunCase(const Case& c, const testing::Bytes& file, std::size_t failAt, bool once) {
  testing::FakeOs os;
  os.SetFile("dict", file);
  if (failAt != 0) {
    if (once) {
      os.FailCall(failAt, EIO);
    } else {
      os.FailFrom(failAt, EIO);
    }
  }
  testing::FakeProcessIo io;
  io.In = c.Input;
  std::vector<const char*> argv = {c.Name};
  for (const std::string& a : c.Args) argv.push_back(a.c_str());
  Outcome out;
  out.Exit = c.Run(static_cast<int>(argv.size()), argv.data(), io, TextEncoding::Cp437);
  out.Out = io.Out;
  out.Err = io.Err;
  out.Calls = os.CallCount();
  return out;
}

TEST(CompanionFaults, EveryFailedCallIsReported) {
  // Rows a to e, words in each, so that lookups read several rows.
  std::vector<std::string> words;
  for (char row = 'a'; row <= 'e'; ++row) {
    if (row != 'a') words.emplace_back(1, row);
    for (char second = 'a'; second <= 'z'; ++second) {
      for (int n = 0; n < 80; ++n) {
        words.push_back(std::string(1, row) + second + static_cast<char>('a' + n % 26) +
                        std::string(static_cast<std::size_t>(n / 26 + 1), 'q'));
      }
    }
  }
  testing::Bytes file = testing::CompileWords(words).File;
  ASSERT_GT(file.size(), 3u * 10000);  // several blocks
  const Case cases[] = {
      {"lexiform-dump", RunDump, {"dict"}, ""},
      {"lexiform-dump", RunDump, {"--records", "dict"}, ""},
      {"lexiform-dump", RunDump, {"--index", "dict"}, ""},
      {"lexiform-dump", RunDump, {"--check", "dict"}, ""},
      {"lexiform-lookup", RunLookup, {"dict", "abaq", "eqzz", "cmo", "1st", "b"}, ""},
      {"lexiform-lookup", RunLookup, {"--scan", "dict", "eqzz", "zz"}, ""},
      {"lexiform-lookup", RunLookup, {"-q", "dict"}, "daaq\nxyz\naabq\n"},
  };
  for (const Case& c : cases) {
    Outcome clean = RunCase(c, file, 0, false);
    ASSERT_LE(clean.Exit, 1) << c.Name << " " << c.Args[0] << ": " << clean.Err;
    const std::string message = std::string(c.Name) + ": dict: " + std::strerror(EIO) + "\n";
    // A lookup that reads its words from standard input learns which file
    // that is (it must not be the dictionary).
    const std::string inputMessage =
        std::string(c.Name) + ": standard input: " + std::strerror(EIO) + "\n";
    // A dump learns which file standard output is (it must not be the
    // dictionary).
    const std::string outputMessage =
        std::string(c.Name) + ": standard output: " + std::strerror(EIO) + "\n";
    const bool dump = std::string_view(c.Name) == "lexiform-dump";
    std::size_t reported = 0;
    for (std::size_t k = 1; k <= clean.Calls; ++k) {
      for (bool once : {true, false}) {
        Outcome faulty = RunCase(c, file, k, once);
        std::string what = std::string(c.Name) + " " + c.Args[0] + ", call " + std::to_string(k) +
                           (once ? " once" : " on");
        if (faulty.Exit == clean.Exit && faulty.Err == clean.Err) {
          EXPECT_EQ(faulty.Out, clean.Out) << what;
          continue;
        }
        ++reported;
        EXPECT_EQ(faulty.Exit, 2) << what;
        EXPECT_TRUE(faulty.Err == message || (!c.Input.empty() && faulty.Err == inputMessage) ||
                    (dump && faulty.Err == outputMessage))
            << what << ": " << faulty.Err;
        EXPECT_EQ(clean.Out.compare(0, faulty.Out.size(), faulty.Out), 0) << what;
      }
    }
    // Every call but the closing one loses something.
    EXPECT_GE(reported, 2 * (clean.Calls - 1)) << c.Name << " " << c.Args[0];
  }
}

}  // namespace
}  // namespace lexiform
