// Fuzz target: a plain word list, compiled in-process over the fake
// operating system, read back. The input's lines (LF-separated) become a
// list the index can be trusted for: A to Z lowered, only words a plain
// list holds, the one-letter words a to z added, in the one order of
// words, each once. The compile must succeed; --check must say ok; the
// dump must list the seed and then the words, which compile to the same
// bytes again, when no byte shares a code with an accented letter; and
// every word must be found through the index and by
// the search of every record, as arguments and from standard input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "dictionary/dictionary_format.h"
#include "driver/console.h"
#include "fuzz/fuzz_check.h"
#include "programs/dump/run_dump.h"
#include "programs/lookup/run_lookup.h"
#include "tests/support/compiler_run.h"
#include "tests/support/fake_os.h"
#include "tests/support/fake_process_io.h"
#include "wordlist/word_blanks.h"
#include "wordlist/word_order.h"

namespace {

using lexiform::testing::Bytes;

const std::string kList = "list";
const std::string kDictionary = "dict";
const std::string kAgain = "again";
// Control bytes up to this one read as doubled letters.
constexpr std::uint8_t kLastControl = 'z' - lexiform::DoubledLetterBase;
// Digits and signs stored with the code of an accented letter.
constexpr std::uint8_t kFirstShared = 0x30;
constexpr std::uint8_t kLastShared = 0x40;

// No white space at either end, no control byte (NUL, which no argument
// holds, included), no token character, no byte a tail cannot store, no
// one-letter word of 0x80 or above.
bool IsToken(std::uint8_t b) {
  return std::any_of(std::begin(lexiform::SuffixTokens), std::end(lexiform::SuffixTokens),
                     [b](const lexiform::SuffixToken& t) { return t.Token == b; });
}

bool Plain(const std::string& word) {
  if (word.empty() || word.size() > lexiform::MaxWordLength) return false;
  // A word never begins or ends with white space: words from standard
  // input are trimmed, as every program trims the lines it takes.
  if (lexiform::TrimWordBlanks(word) != word) return false;
  if (word.size() == 1 && static_cast<std::uint8_t>(word[0]) >= lexiform::SingleLetterFlag) return false;
  for (char c : word) {
    auto b = static_cast<std::uint8_t>(c);
    if (b <= kLastControl || b > lexiform::AccentLast || IsToken(b)) return false;
  }
  return true;
}

bool SharesCodes(const std::vector<std::string>& words) {
  for (const std::string& w : words) {
    // A one-letter record of 0x80 to 0xA8 reads as the accented letter.
    if (w.size() == 1 && (static_cast<std::uint8_t>(w[0]) | lexiform::SingleLetterFlag) <= lexiform::AccentLast) return true;
    for (char c : w) {
      auto b = static_cast<std::uint8_t>(c);
      if (w.size() > 1 && b >= kFirstShared && b <= kLastShared) return true;
    }
  }
  return false;
}

lexiform::WordBytes View(const std::string& w) {
  return {reinterpret_cast<const std::uint8_t*>(w.data()), w.size()};
}

std::string Run(int (*program)(int, const char* const*, lexiform::ProcessIo&, lexiform::TextEncoding),
                std::vector<std::string> args, int& exit, const std::string& input = "") {
  lexiform::testing::FakeProcessIo io;
  io.In = input;
  std::vector<const char*> argv = {"program"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  exit = program(static_cast<int>(args.size() + 1), argv.data(), io, lexiform::TextEncoding::Cp437);
  FUZZ_CHECK(io.Err.empty());
  return io.Out;
}

std::string Compile(lexiform::testing::FakeOs& os, const std::string& list, const std::string& to) {
  os.SetFile(kList, list);
  lexiform::testing::FakeProcessIo io;
  FUZZ_CHECK(lexiform::testing::RunCompiler(io, {kList, to}) == lexiform::ExitSuccess);
  return lexiform::testing::ToString(os.File(to));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words;
  std::string line;
  for (std::size_t i = 0; i <= size; ++i) {
    if (i < size && data[i] != '\n') {
      char c = static_cast<char>(data[i]);
      line.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
      continue;
    }
    if (Plain(line)) words.push_back(line);
    line.clear();
  }
  for (char c = 'a'; c <= 'z'; ++c) words.emplace_back(1, c);
  std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
    return lexiform::CompareWords(View(a), View(b)) < 0;
  });
  words.erase(std::unique(words.begin(), words.end()), words.end());
  std::string list;
  for (const std::string& w : words) list += w + "\r\n";

  lexiform::testing::FakeOs os;
  std::string dictionary = Compile(os, list, kDictionary);
  int exit = 0;
  FUZZ_CHECK(Run(lexiform::RunDump, {"--check", kDictionary}, exit) == "ok\n" && exit == 0);

  // The seed, then the list's words ("a" among them is the seed).
  std::string dump = Run(lexiform::RunDump, {kDictionary}, exit);
  FUZZ_CHECK(exit == 0);
  std::vector<std::string> dumped;
  for (std::size_t at = 0; at < dump.size();) {
    std::size_t end = dump.find("\r\n", at);
    FUZZ_CHECK(end != std::string::npos);
    dumped.push_back(dump.substr(at, end - at));
    at = end + 2;
  }
  FUZZ_CHECK(dumped.size() == words.size() && dumped.front() == "a");
  // A shared code is read one way (as an accented letter), which words
  // that take a one-letter word's byte over read that way too.
  if (!SharesCodes(words)) {
    for (std::size_t i = 1; i < words.size(); ++i) FUZZ_CHECK(dumped[i] == words[i]);
    FUZZ_CHECK(Compile(os, dump, kAgain) == dictionary);
  }

  std::vector<std::string> args = {"--encoding=cp437", kDictionary, "--"};
  std::string input;
  std::string expected;
  for (const std::string& w : words) {
    input += w + "\n";
    // As an argument, "-" stands for standard input.
    if (w == "-") continue;
    args.push_back(w);
    expected += w + " found\n";
  }
  FUZZ_CHECK(Run(lexiform::RunLookup, args, exit) == expected && exit == 0);
  args.insert(args.begin(), "--scan");
  FUZZ_CHECK(Run(lexiform::RunLookup, args, exit) == expected && exit == 0);
  FUZZ_CHECK(Run(lexiform::RunLookup, {kDictionary, "-q"}, exit, input).empty() && exit == 0);
  return 0;
}
