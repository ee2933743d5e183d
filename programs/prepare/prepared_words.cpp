#include "programs/prepare/prepared_words.h"

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <thread>

#include "dictionary/dictionary_format.h"
#include "programs/prepare/word_dedup.h"
#include "programs/prepare/word_order_pass.h"

namespace lexiform::prepare {

namespace {

// A thread for each this many bytes of the list, up to the limit.
constexpr std::size_t kBytesPerThread = 4 << 20;
constexpr unsigned kMostThreads = 8;
// Words are shared out by the top 16 bits of their keys.
constexpr int kRangeBits = 16;
constexpr std::size_t kRanges = std::size_t{1} << kRangeBits;

std::size_t RangeOf(const PieceWord& word) { return word.KeyTop >> (32 - kRangeBits); }
std::size_t RangeOf(const WordEntry& entry) { return entry.Key >> (64 - kRangeBits); }

// Runs job(0) to job(count - 1), on threads but for the last, which the
// caller runs. A job that throws (out of memory) or a thread that cannot
// be started does not end the process: every started thread is joined,
// then the first exception goes on to the caller.
void RunAll(unsigned count, const std::function<void(unsigned)>& job) {
  std::vector<std::exception_ptr> failures(count);
  auto guarded = [&](unsigned i) {
    try {
      job(i);
    } catch (...) {
      failures[i] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(count);
  std::exception_ptr starting;
  try {
    for (unsigned i = 0; i + 1 < count; ++i) threads.emplace_back(guarded, i);
  } catch (...) {
    starting = std::current_exception();
  }
  if (!starting) guarded(count - 1);
  for (std::thread& thread : threads) thread.join();
  if (starting) std::rethrow_exception(starting);
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace

unsigned ThreadsFor(std::size_t size) {
  const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t bySize = size / kBytesPerThread + 1;
  return static_cast<unsigned>(std::min<std::size_t>({hardware, kMostThreads, bySize}));
}

void PrepareWords(std::vector<std::uint8_t>& buffer, std::size_t size, TextForm form,
                  unsigned threads, PreparedWords& out, DropLog& log) {
  const ListSpan span = PrepareListBytes(buffer, size, form);
  const std::vector<std::size_t> ends = SplitIntoPieces(buffer, span, std::max(1u, threads));
  const unsigned pieces = static_cast<unsigned>(ends.size());

  // Each piece on its own: its words, its drops, how many words fall in
  // each range of keys.
  std::vector<PieceWords> taken(pieces);
  std::vector<DropLog> pieceLogs(pieces, DropLog(log.KeepsAll()));
  std::vector<std::vector<std::uint32_t>> counts(pieces);
  RunAll(pieces, [&](unsigned i) {
    TakePiece(buffer, i == 0 ? span.Begin : ends[i - 1], ends[i], form, taken[i], pieceLogs[i]);
    counts[i].assign(kRanges, 0);
    for (const PieceWord& word : taken[i].Words) ++counts[i][RangeOf(word)];
  });

  std::vector<std::uint32_t> firstLine(pieces, 0);
  for (unsigned i = 0; i < pieces; ++i) {
    firstLine[i] = out.Lines;
    out.Lines += taken[i].Lines;
    out.EmptyLines += taken[i].EmptyLines;
    log.Merge(pieceLogs[i], firstLine[i]);
    if (taken[i].Failure) {
      out.Failure = taken[i].Failure;
      out.Failure->Line += firstLine[i];
      return;
    }
  }
  pieceLogs.clear();

  // Ranges of keys of about equal numbers of words, one for each thread.
  std::size_t total = 0;
  std::vector<std::size_t> inRange(kRanges, 0);
  for (unsigned i = 0; i < pieces; ++i) {
    for (std::size_t r = 0; r < kRanges; ++r) inRange[r] += counts[i][r];
    total += taken[i].Words.size();
  }
  counts.clear();
  const unsigned shares = std::max(1u, threads);
  std::vector<std::size_t> rangeEnd;
  std::size_t sum = 0;
  for (std::size_t r = 0; r < kRanges; ++r) {
    sum += inRange[r];
    if (rangeEnd.size() + 1 < shares && sum * shares >= total * (rangeEnd.size() + 1)) {
      rangeEnd.push_back(r + 1);
    }
  }
  rangeEnd.push_back(kRanges);

  // Each share: its words from every piece, in line order, each kept once.
  // Room for all of them is set aside, so that the kept words are never
  // moved: memory that no word fills is never touched.
  std::vector<std::vector<WordEntry>> kept(rangeEnd.size());
  for (std::size_t s = 0, r = 0; s < rangeEnd.size(); ++s) {
    std::size_t words = 0;
    for (; r < rangeEnd[s]; ++r) words += inRange[r];
    kept[s].reserve(words + IndexLetters);
  }
  std::vector<DropLog> shareLogs(rangeEnd.size(), DropLog(log.KeepsAll()));
  RunAll(static_cast<unsigned>(rangeEnd.size()), [&](unsigned s) {
    const std::size_t low = s == 0 ? 0 : rangeEnd[s - 1];
    const std::size_t high = rangeEnd[s];
    WordDedup dedup(buffer.data(), shareLogs[s], kept[s]);
    for (unsigned i = 0; i < pieces; ++i) {
      for (const PieceWord& word : taken[i].Words) {
        const std::size_t range = RangeOf(word);
        if (range < low || range >= high) continue;
        dedup.Offer(word, firstLine[i]);
      }
    }
    dedup.Flush();
  });
  taken.clear();
  taken.shrink_to_fit();
  for (const DropLog& shareLog : shareLogs) log.Merge(shareLog, 0);

  // The one-letter words a to z that are missing, written after the
  // list's bytes, each into the share of its key.
  // A letter is missing when every share lacks it.
  out.AddedLetters = MissingOneLetterWords(buffer.data(), kept[0]);
  for (std::size_t s = 1; s < kept.size(); ++s) {
    const std::string missing = MissingOneLetterWords(buffer.data(), kept[s]);
    std::erase_if(out.AddedLetters,
                  [&missing](char c) { return missing.find(c) == std::string::npos; });
  }
  std::size_t at = span.End + 1;
  for (char letter : out.AddedLetters) {
    buffer[at] = static_cast<std::uint8_t>(letter);
    buffer[at + 1] = 1;
    const std::uint8_t byte = static_cast<std::uint8_t>(letter);
    WordEntry entry{WordOrderKey({&byte, 1}), static_cast<std::uint32_t>(at + 1), AddedWordLine};
    std::size_t share = 0;
    while (RangeOf(entry) >= rangeEnd[share]) ++share;
    kept[share].push_back(entry);
    at += 2;
  }

  RunAll(static_cast<unsigned>(kept.size()), [&](unsigned s) { OrderWords(buffer.data(), kept[s]); });
  // The compiler's first record is "a", before any word of the list.
  WordBytes previous(&SeedWordLetter, 1);
  for (std::vector<WordEntry>& share : kept) DropUnstorableWords(buffer.data(), share, previous, log);
  out.Shares = std::move(kept);
}

}  // namespace lexiform::prepare
