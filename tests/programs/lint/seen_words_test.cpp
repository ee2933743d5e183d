// The words seen so far: every word found again with the line of its
// first record, across the table's growth and the arena's blocks; a full
// arena is told, not hidden. And the list check as a whole allocates per
// block and per growth of its table, never per word or per line: this
// binary counts every operator new.
#include "programs/lint/seen_words.h"

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "programs/lint/run_lint.h"
#include "tests/support/fake_os.h"
#include "tests/support/fake_process_io.h"

namespace {
std::size_t gAllocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace lexiform::lint {
namespace {

// The n-th of many different words: letters in base 26, from "ba" on.
std::string NthWord(std::size_t n) {
  std::string word = "b";
  do {
    word += static_cast<char>('a' + n % 26);
    n /= 26;
  } while (n != 0);
  return word;
}

TEST(SeenWords, FindsEveryWordAgainWithItsFirstLine) {
  SeenWords seen;
  constexpr std::size_t kWords = 300000;  // several growths and blocks
  constexpr std::int64_t kFarLine = std::int64_t{1} << 40;
  for (std::size_t i = 0; i < kWords; ++i) {
    EXPECT_FALSE(seen.FindOrAdd(NthWord(i), i == 7 ? kFarLine : std::int64_t(i) + 1)) << i;
  }
  for (std::size_t i = 0; i < kWords; ++i) {
    auto line = seen.FindOrAdd(NthWord(i), 0);
    ASSERT_TRUE(line) << i;
    EXPECT_EQ(*line, i == 7 ? kFarLine : std::int64_t(i) + 1) << i;
  }
  EXPECT_FALSE(seen.FindOrAdd("a", 1));
  EXPECT_FALSE(seen.FindOrAdd(std::string(30, 'z'), 2));
  EXPECT_EQ(seen.FindOrAdd(std::string(30, 'z'), 3), 2);
  EXPECT_FALSE(seen.Full());
}

TEST(SeenWords, AFullArenaSaysSo) {
  SeenWords seen(1);
  std::size_t taken = 0;
  while (!seen.Full()) {
    seen.FindOrAdd(NthWord(taken), 1);
    ++taken;
  }
  // One block holds at least a word of ten bytes per 32 bytes.
  EXPECT_GT(taken, SeenWords::ArenaBlockSize / 32);
  EXPECT_TRUE(seen.FindOrAdd(NthWord(0), 2));
  EXPECT_FALSE(seen.FindOrAdd(NthWord(taken + 1), 2));
}

// Allocations of a whole check of a list of `words` different words and
// `words` repeats of them further down, each with a finding.
std::size_t AllocationsToLint(std::size_t words) {
  std::string list;
  for (int copy = 0; copy < 2; ++copy) {
    for (std::size_t i = 0; i < words; ++i) list += NthWord(i) + "\r\n";
  }
  testing::FakeOs os;
  os.SetFile("list.txt", list);
  testing::FakeProcessIo io;
  const char* argv[] = {"lexiform-lint", "list.txt"};
  std::size_t before = gAllocations;
  int exit = RunLint(2, argv, io);
  std::size_t used = gAllocations - before;
  EXPECT_EQ(exit, LintExitProblems) << io.Out;
  return used;
}

TEST(LintMemory, NoAllocationPerWordOrLine) {
  constexpr std::size_t kWords = 100000;
  const std::size_t small = AllocationsToLint(kWords);
  const std::size_t large = AllocationsToLint(2 * kWords);
  // Twice the words take a block or a growth more, not one per word.
  EXPECT_LT(large, small + kWords / 100) << small << " then " << large;
}

}  // namespace
}  // namespace lexiform::lint
