// lexiform-prepare on lists too large to keep in the source tree, made in
// the build folder as the test runs and removed after it: under a limit on
// the address space (ulimit -v), ten million repeats of one word and one
// line of a gigabyte cost little, and a list that does not fit is an error
// with a message, never an abort.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/run_binary.h"

namespace lexiform::testing {
namespace {

const std::string kPrepare = LEXIFORM_PREPARE_BINARY;
const std::string kWorkDir = LEXIFORM_LARGE_DIR;
// The limit the lists are prepared under, in KiB: far less than either
// list, with room for a thread stack for each CPU.
constexpr unsigned long kLimitKib = 256 * 1024;

// The programs are built like this test; the sanitizers reserve far more
// address space than the limit allows.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SKIP_UNDER_SANITIZERS() \
  GTEST_SKIP() << "an address-space limit cannot run programs built with sanitizers"
#else
#define SKIP_UNDER_SANITIZERS() static_cast<void>(0)
#endif

// A file of the build folder, removed when the test ends.
class LargeFile {
 public:
  explicit LargeFile(const std::string& name) : path_(kWorkDir + "/" + name) {}
  ~LargeFile() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Writes `count` copies of `piece` after `head` and before `tail`.
void WriteRepeated(const std::string& path, const std::string& head, const std::string& piece,
                   std::size_t count, const std::string& tail) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(head.data(), 1, head.size(), file);
  std::string chunk;
  const std::size_t perChunk = std::max<std::size_t>(1, (1 << 20) / piece.size());
  for (std::size_t i = 0; i < perChunk; ++i) chunk += piece;
  for (std::size_t done = 0; done < count; done += perChunk) {
    const std::size_t n = std::min(perChunk, count - done);
    ASSERT_EQ(std::fwrite(chunk.data(), piece.size(), n, file), n);
  }
  std::fwrite(tail.data(), 1, tail.size(), file);
  ASSERT_EQ(std::fclose(file), 0);
}

// lexiform-prepare run under the limit, by the shell's ulimit.
BinaryRun PrepareLimited(unsigned long limitKib, const std::vector<std::string>& args) {
  std::string command = "ulimit -v " + std::to_string(limitKib) + " && exec \"$0\"";
  for (std::size_t i = 0; i < args.size(); ++i) command += " \"$" + std::to_string(i + 1) + "\"";
  std::vector<std::string> shellArgs = {"-c", command, kPrepare};
  shellArgs.insert(shellArgs.end(), args.begin(), args.end());
  return RunBinary("/bin/sh", shellArgs);
}

std::string WithLetters(const std::vector<std::string>& words) {
  std::string out;
  std::vector<std::string> all = words;
  for (char c = 'a'; c <= 'z'; ++c) all.emplace_back(1, c);
  std::sort(all.begin(), all.end());
  for (const std::string& word : all) out += word + "\r\n";
  return out;
}

struct Threads {
  const char* Name;
  std::vector<std::string> Options;
};
const Threads kThreads[] = {{"every CPU", {}}, {"one thread", {"--threads=1"}}};

TEST(PrepareLarge, TenMillionRepeatsOfOneWordUnderAMemoryLimit) {
  SKIP_UNDER_SANITIZERS();
  LargeFile list("repeats-10m.txt");
  LargeFile out("repeats-10m.out");
  WriteRepeated(list.Path(), "", "Word\n", 10'000'000, "");
  for (const Threads& threads : kThreads) {
    std::vector<std::string> args = threads.Options;
    args.insert(args.end(), {list.Path(), out.Path()});
    const BinaryRun run = PrepareLimited(kLimitKib, args);
    EXPECT_EQ(run.ExitStatus, 0) << threads.Name << ": " << run.Err;
    EXPECT_NE(run.Err.find("10,000,000 lines read, 27 words written"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("; 9,999,999 duplicates removed\n"),
              std::string::npos)
        << run.Err;
    EXPECT_EQ(ReadFile(out.Path()), WithLetters({"word"})) << threads.Name;
  }
}

TEST(PrepareLarge, ALineOfAGigabyteIsDroppedUnderAMemoryLimit) {
  SKIP_UNDER_SANITIZERS();
  LargeFile list("line-1g.txt");
  LargeFile out("line-1g.out");
  WriteRepeated(list.Path(), "ant\n", std::string(4096, 'x'), 1 << 18, "\r\nbee");
  for (const Threads& threads : kThreads) {
    std::vector<std::string> args = threads.Options;
    args.insert(args.end(), {list.Path(), out.Path()});
    const BinaryRun run = PrepareLimited(kLimitKib, args);
    EXPECT_EQ(run.ExitStatus, 0) << threads.Name << ": " << run.Err;
    EXPECT_NE(run.Err.find("3 lines read, 28 words written"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("dropped 1 word of more than 30 bytes:\n"), std::string::npos)
        << run.Err;
    // The report shows the line by its first 1024 bytes.
    EXPECT_NE(run.Err.find(":2: \"" + std::string(1024, 'x') + "...\": "), std::string::npos)
        << run.Err.substr(0, 2048);
    EXPECT_EQ(ReadFile(out.Path()), WithLetters({"ant", "bee"})) << threads.Name;
  }
}

TEST(PrepareLarge, AListThatDoesNotFitIsAnErrorAndReplacesNothing) {
  SKIP_UNDER_SANITIZERS();
  LargeFile list("distinct-3m.txt");
  LargeFile out("distinct-3m.out");
  {
    std::FILE* file = std::fopen(list.Path().c_str(), "wb");
    ASSERT_NE(file, nullptr);
    for (int i = 0; i < 3'000'000; ++i) std::fprintf(file, "w%08d\n", i);
    ASSERT_EQ(std::fclose(file), 0);
  }
  WriteFile(out.Path(), "kept\r\n");
  for (const Threads& threads : kThreads) {
    std::vector<std::string> args = threads.Options;
    args.insert(args.end(), {list.Path(), out.Path()});
    const BinaryRun run = PrepareLimited(48 * 1024, args);
    EXPECT_EQ(run.ExitStatus, 2) << threads.Name << ": " << run.Err;
    EXPECT_EQ(run.Err, "lexiform-prepare: memory exhausted\n") << threads.Name;
    EXPECT_EQ(ReadFile(out.Path()), "kept\r\n");
  }
}

}  // namespace
}  // namespace lexiform::testing
