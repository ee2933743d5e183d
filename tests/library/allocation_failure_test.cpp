// Every allocation a call makes, failed in turn: the call returns
// LEXIFORM_ENOMEM (or succeeds where the allocation had a way round),
// never throws, crashes or leaks, and leaves no half-open handle and no
// stray file.
#include <filesystem>
#include <string>

#include "tests/library/failing_allocator.h"
#include "tests/library/library_fixture.h"
#include "tests/support/old_dictionary.h"

namespace lexiform::testing {
namespace {

constexpr std::size_t kMostAllocations = 100000;

// Runs `call` with allocation 1, 2, ... of the library failing, until one
// run makes fewer allocations than the one that failed; `before` and
// `after` run with every allocation granted.
template <class Call, class Before, class After>
void SweepAllocations(Call call, Before before, After after) {
  for (std::size_t n = 1; n < kMostAllocations; ++n) {
    before();
    FailAllocation(n);
    const int code = call();
    const std::size_t made = AllocationsMade();
    FailAllocation(0);
    after(code);
    if (made < n) {
      EXPECT_EQ(code, 0) << "no allocation failed";
      EXPECT_GT(n, 1u) << "the call allocates nothing";
      ::testing::Test::RecordProperty("allocations", static_cast<int>(made));
      return;
    }
    EXPECT_TRUE(code == 0 || code == LEXIFORM_ENOMEM) << "allocation " << n << ": " << code;
  }
  ADD_FAILURE() << "more than " << kMostAllocations << " allocations";
}

template <class Call>
void SweepAllocations(Call call) {
  SweepAllocations(call, [] {}, [](int) {});
}

using AllocationFailures = LibraryTest;

TEST_F(AllocationFailures, OpenCheckWalkAndSuggest) {
  const std::string path =
      Compiled(ListOf({"a", "about", "above", "b", "b\x81ro", "c", "caf\x82"}));
  SweepAllocations([&] {
    lexiform_dictionary* d = nullptr;
    const int code = lexiform_open(path.c_str(), &d);
    const bool opened = d != nullptr;
    lexiform_close(d);
    return code == 0 && !opened ? LEXIFORM_EINTERNAL : code;
  });
  lexiform_dictionary* d = nullptr;
  ASSERT_EQ(lexiform_open(path.c_str(), &d), 0);
  SweepAllocations([&] {
    const int code = lexiform_check(d, "Caf\xC3\xA9", 5);
    return code == 1 ? 0 : code;
  });
  SweepAllocations([&] {
    std::size_t cursor = 0;
    char buffer[LEXIFORM_WORD_BUFFER];
    int code = 0;
    while ((code = lexiform_next_word(d, &cursor, LEXIFORM_UTF8, buffer, sizeof buffer,
                                      nullptr)) == 1) {
    }
    return code;
  });
  SweepAllocations([&] {
    lexiform_suggestions* list = nullptr;
    const int code = lexiform_suggest(d, "abuot", 5, 10, &list);
    const bool given = list != nullptr;
    lexiform_suggestions_free(list);
    return code >= 0 && given ? 0 : (code >= 0 ? LEXIFORM_EINTERNAL : code);
  });
  lexiform_close(d);
}

TEST_F(AllocationFailures, CompileLeavesTheOldDictionary) {
  const std::string list = dir_.Path("list.txt");
  WriteFile(list, SampleList());
  const std::string dictionary = dir_.Path("words.dic");
  // DictionaryTarget::Open copies the new file's name after creating the
  // file, and a failure of that copy leaves the file behind: the one
  // allocation allowed to, until the copy cannot fail.
  int strays = 0;
  SweepAllocations(
      [&] {
        return lexiform_compile(list.c_str(), dictionary.c_str(), nullptr, nullptr, nullptr,
                                nullptr, 0);
      },
      [&] { WriteFile(dictionary, OldDictionary()); },
      [&](int code) {
        if (code != 0) {
          EXPECT_EQ(ReadFile(dictionary), OldDictionary());
        }
        for (const std::string& name : dir_.Files()) {
          if (name == "list.txt" || name == "words.dic") continue;
          EXPECT_EQ(name.rfind(".lexiform-", 0), 0u) << name;
          EXPECT_EQ(++strays, 1) << name;
          std::filesystem::remove(dir_.Path(name));
        }
      });
}

TEST_F(AllocationFailures, Prepare) {
  const std::string input = dir_.Path("raw.txt");
  WriteFile(input, "Zebra\nabout\nCaf\xC3\xA9\n");
  SweepAllocations([&] {
    char* bytes = nullptr;
    std::size_t size = 0;
    const int code = lexiform_prepare_memory(input.c_str(), 0, &bytes, &size, nullptr, 0);
    const bool given = bytes != nullptr;
    lexiform_free(bytes);
    return code == 0 && !given ? LEXIFORM_EINTERNAL : code;
  });
}

}  // namespace
}  // namespace lexiform::testing
