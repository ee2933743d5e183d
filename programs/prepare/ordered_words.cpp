// WriteWords (prepared_words.h): the runs merged share after share, each
// share made on a thread and written by the caller in order.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "buffile/word_string.h"
#include "dictionary/dictionary_format.h"
#include "programs/prepare/prepared_words.h"
#include "programs/prepare/run_merge.h"
#include "programs/prepare/utf8_display.h"
#include "programs/prepare/work_threads.h"

namespace lexiform::prepare {

namespace {

// Shares for each thread, at least so many, and at most so many words in
// each: a share's text is held until it is written, so each is small
// beside the list.
constexpr std::size_t kSharesPerThread = 8;
constexpr std::size_t kFewestShares = 64;
constexpr std::size_t kWordsPerShare = 1 << 16;
// Shares made ahead of the one being written: one for every thread, so
// that none waits while the caller writes, and this many more. Their texts
// are held until written.
constexpr std::size_t kAhead = 1;
constexpr char kLineEnd[] = "\r\n";

void Assign(WordString& into, WordBytes word) { into.Assign(word.data(), word.size()); }
WordBytes BytesOf(const WordString& word) { return {word.Text(), word.Length()}; }

// One share's part of the prepared list.
struct ShareText {
  std::vector<std::uint8_t> Text;
  DropLog Log{false};
  std::vector<LineLink> Moved;
  std::int64_t Written = 0;
  std::int64_t WrittenLonger = 0;  // words of more than one byte
  WordString Previous;  // the word kept before the share, as it was made
  bool Kept = false;
  WordString Last;  // the last word it kept
};

// Texts of shares written, kept for the shares made next: fresh pages for
// each share would cost the kernel's zeroing of them, share after share.
class TextPool {
 public:
  std::vector<std::uint8_t> Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (free_.empty()) return {};
    std::vector<std::uint8_t> text = std::move(free_.back());
    free_.pop_back();
    return text;
  }
  void Give(std::vector<std::uint8_t> text) {
    text.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    free_.push_back(std::move(text));
  }

 private:
  std::mutex mutex_;
  std::vector<std::vector<std::uint8_t>> free_;
};

class ShareMaker {
 public:
  ShareMaker(const HeldWords& held, std::size_t shares, bool keepAll, WorkCrew& crew)
      : runs_(held.Runs), repeats_(held.Repeats), bounds_(ShareRuns(runs_, shares, &crew)),
        keepAll_(keepAll) {}

  // The word kept last before share `s` if every word were stored: the
  // greatest word of the shares before it, or the compiler's first record.
  WordString LikelyPrevious(std::size_t s) const {
    WordString previous;
    previous.Assign(&SeedWordLetter, 1);
    const std::uint8_t* best = nullptr;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
      const std::size_t before = bounds_[s][r].Before;
      if (before == NoRecord) continue;
      const std::uint8_t* const record = runs_[r].Begin() + before;
      if (best == nullptr || CompareRecords(best, record) < 0) best = record;
    }
    if (best != nullptr) Assign(previous, RecordWord(best));
    return previous;
  }

  // Share `s` with `previous` the word kept before it, its text in room
  // from `pool`.
  void Make(std::size_t s, const WordString& previous, ShareText& out, TextPool& pool) const {
    std::vector<std::uint8_t> text = out.Text.capacity() != 0 ? std::move(out.Text) : pool.Take();
    text.clear();
    // Room for every word: each record is at least as long as its word and
    // a line end.
    static_assert(RecordHead >= sizeof kLineEnd - 1);
    text.reserve(ShareBytes(bounds_, s));
    out = ShareText{};
    out.Text = std::move(text);
    out.Log = DropLog(keepAll_);
    out.Previous.Assign(previous);
    WordBytes kept = BytesOf(out.Previous);
    WordBytes first;  // the first of the words equal to the one before
    std::uint32_t firstLine = 0;
    for (RunMerge merge(runs_, bounds_, s); !merge.Done(); merge.Next()) {
      const WordBytes word = merge.Word();
      const std::uint32_t line = merge.Line();
      if (!first.empty() && SameWord(word, first)) {
        LogDuplicate(word, line, firstLine, out.Log);
        if (repeats_.HasRepeats(line)) out.Moved.push_back({line, firstLine});
        continue;
      }
      first = word;
      firstLine = line;
      const KeptWord check = CheckKeptWord(word.data(), word.size(), kept.data(), kept.size());
      if (!check.Kept) {
        LogNotKept(word, line, check, kept, out.Log);
        continue;
      }
      kept = word;
      out.Text.insert(out.Text.end(), word.begin(), word.end());
      out.Text.insert(out.Text.end(), kLineEnd, kLineEnd + 2);
      ++out.Written;
      out.WrittenLonger += word.size() > 1;
      out.Kept = true;
    }
    if (out.Kept) Assign(out.Last, kept);
  }

 private:
  const std::vector<WordRun>& runs_;
  const EarlyRepeats& repeats_;
  ShareBounds bounds_;
  bool keepAll_;
};

}  // namespace

Status WriteWords(HeldWords& held, unsigned threads, const TextWriter& write,
                  std::int64_t& written, std::int64_t& longer, DropLog& log) {
  threads = std::max(1u, threads);
  std::size_t words = 0;
  for (const WordRun& run : held.Runs) words += run.Count;
  const std::size_t shares =
      std::max({kFewestShares, threads * kSharesPerThread, words / kWordsPerShare});
  std::optional<WorkCrew> crew(std::in_place, threads);
  const ShareMaker maker(held, shares, log.KeepsAll(), *crew);
  // The shares are made on threads of their own.
  crew.reset();
  TextPool pool;
  std::vector<ShareText> made(shares);
  WordString previous;
  previous.Assign(&SeedWordLetter, 1);
  Status status = 0;
  RunInOrder(
      shares, threads, threads + kAhead,
      [&](std::size_t s) { maker.Make(s, maker.LikelyPrevious(s), made[s], pool); },
      [&](std::size_t s) {
        ShareText& share = made[s];
        // Made after another word than the one kept last: only when the
        // greatest word before the share could not be stored.
        if (!SameWord(BytesOf(share.Previous), BytesOf(previous))) {
          maker.Make(s, previous, share, pool);
        }
        log.Merge(share.Log, 0);
        held.Moved.insert(held.Moved.end(), share.Moved.begin(), share.Moved.end());
        written += share.Written;
        longer += share.WrittenLonger;
        if (share.Kept) previous.Assign(share.Last);
        if (!share.Text.empty()) status = write(share.Text.data(), share.Text.size());
        pool.Give(std::move(share.Text));
        share = ShareText{};
        return status == 0;
      });
  held.Repeats.Settle(std::move(held.Moved), log);
  return status;
}

}  // namespace lexiform::prepare
