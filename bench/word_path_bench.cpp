// Micro-benchmarks of the per-word path on in-memory files: reading lines,
// encoding records, indexing words, and the driver's whole loop. Each
// reports "per_word", the time for one word (one line for the reader).
//
// Usage: lexiform_word_path_bench [benchmark flags] [word_list]
// The word list defaults to the sample list of the source tree.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/memory_os.h"
#include "buffile/file_block.h"
#include "dictionary/writer/pair_index.h"
#include "dictionary/writer/word_record.h"
#include "cli/process_io.h"
#include "compiler/driver_state.h"
#include "driver/run_driver.h"
#include "wordlist/lower_case.h"
#include "wordlist/word_acceptance.h"

namespace lexiform::bench {
namespace {

constexpr std::uint8_t kListName[] = "\0list";
constexpr std::uint8_t kSinkName[] = "\0sink";

std::string g_list;                // the word list's bytes
std::vector<WordString> g_words;  // its accepted words, as the driver takes them

// The words the driver would compile: lowered, 1 to 30 bytes, each
// different from the one before, starting after the seed "a".
std::vector<WordString> AcceptedWords() {
  MemoryOs os(g_list);
  FileBlockStorage<DriverBlockSize> input;
  std::vector<WordString> words;
  if (BufOpen(kListName, WordListMode, input.Block(), DriverBlockSize) != 0) return words;
  WordString prev;
  prev.Assign(&SeedWordLetter, 1);
  WordString cur;
  while (BufReadLine(input.Block(), cur.Bytes, LineMax) == 0) {
    LowerCaseAscii(cur);
    if (JudgeLine(cur, prev) != LineFate::Word) continue;
    words.push_back(cur);
    prev = cur;
  }
  BufClose(input.Block());
  return words;
}

void PerWord(benchmark::State& state, std::size_t words) {
  state.counters["per_word"] = benchmark::Counter(
      static_cast<double>(words) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BufReadLine(benchmark::State& state) {
  MemoryOs os(g_list);
  FileBlockStorage<DriverBlockSize> input;
  WordString line;
  std::size_t lines = 0;
  for (auto _ : state) {
    BufOpen(kListName, WordListMode, input.Block(), DriverBlockSize);
    lines = 0;
    while (BufReadLine(input.Block(), line.Bytes, LineMax) == 0) ++lines;
    benchmark::DoNotOptimize(line);
    BufClose(input.Block());
  }
  PerWord(state, lines);
}
BENCHMARK(BM_BufReadLine)->Unit(benchmark::kMillisecond);

void BM_EncodeWordRecord(benchmark::State& state) {
  MemoryOs os(g_list);
  FileBlockStorage<DriverBlockSize> output;
  for (auto _ : state) {
    BufOpen(kSinkName, DictionaryMode, output.Block(), DriverBlockSize);
    WordString prev;
    prev.Assign(&SeedWordLetter, 1);
    Status status = 0;
    for (const WordString& word : g_words) {
      EncodeWordRecord(word, word.Length(), prev, prev.Length(), output.Block(), status);
    }
    BufClose(output.Block());
  }
  state.counters["bytes"] = static_cast<double>(os.SinkBytes());
  PerWord(state, g_words.size());
}
BENCHMARK(BM_EncodeWordRecord)->Unit(benchmark::kMillisecond);

void BM_IndexWord(benchmark::State& state) {
  MemoryOs os(g_list);
  FileBlockStorage<DriverBlockSize> output;
  IndexBuilder builder;
  for (auto _ : state) {
    BufOpen(kSinkName, DictionaryMode, output.Block(), DriverBlockSize);
    IndexInit(builder);
    for (const WordString& word : g_words) IndexWord(builder, word, output.Block());
    IndexFinish(builder);
    benchmark::DoNotOptimize(builder.Index);
    BufClose(output.Block());
  }
  PerWord(state, g_words.size());
}
BENCHMARK(BM_IndexWord)->Unit(benchmark::kMillisecond);

// The driver's process services with the console thrown away and the two
// blocks in fixed storage, so a run costs what the driver itself costs.
class QuietIo : public ProcessIo {
 public:
  Status WriteOut(const void*, std::size_t) override { return 0; }
  Status WriteErr(const void*, std::size_t) override { return 0; }
  Status ReadIn(void*, std::size_t, std::size_t* got) override {
    *got = 0;
    return 0;
  }
  void* AllocateBlock(std::size_t size) override {
    if (size != DriverBlockSize || used_ == kBlocks) return nullptr;
    return blocks_[used_++].Bytes;
  }
  std::uint64_t MonotonicNanoseconds() override { return 0; }
  unsigned ClosedStandardDescriptors() override { return 0; }
  Status OpenNullAs(int) override { return 0; }
  void IgnoreSignal(int) override {}
  void EndBySignal(int) override {}

 private:
  static constexpr int kBlocks = 2;
  FileBlockStorage<DriverBlockSize> blocks_[kBlocks];
  int used_ = 0;
};

void BM_RunDriver(benchmark::State& state) {
  MemoryOs os(g_list);
  const char* argv[] = {"lexiform", "list", "sink"};
  for (auto _ : state) {
    QuietIo io;
    if (RunDriver(3, argv, io) != 0) state.SkipWithError("the compile failed");
  }
  state.counters["bytes"] = static_cast<double>(os.SinkBytes());
  PerWord(state, g_words.size());
}
BENCHMARK(BM_RunDriver)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lexiform::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const char* path = argc > 1 ? argv[1] : LEXIFORM_SAMPLE_LIST;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path);
    return 1;
  }
  lexiform::bench::g_list.assign(std::istreambuf_iterator<char>(in), {});
  lexiform::bench::g_words = lexiform::bench::AcceptedWords();
  std::printf("word list %s: %zu bytes, %zu words\n", path,
              lexiform::bench::g_list.size(), lexiform::bench::g_words.size());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
