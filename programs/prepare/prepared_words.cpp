#include "programs/prepare/prepared_words.h"

#include <malloc.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "dictionary/dictionary_format.h"
#include "programs/prepare/list_blocks.h"
#include "programs/prepare/run_merge.h"
#include "programs/prepare/work_threads.h"

namespace lexiform::prepare {

namespace {

// A line holds one byte at least, its line end, so the lines of a list
// that can be read are numbered within the four bytes a record holds.
static_assert(LargestList <= std::numeric_limits<std::uint32_t>::max());

// Below this many bytes a block is not shared among more threads.
constexpr std::size_t kSmallestPiece = 64 << 10;
// Pieces of at most this many bytes: their words are sorted in the
// processor's caches.
constexpr std::size_t kLargestPiece = 1 << 20;
// Allocations of at least this many bytes are mapped on their own.
constexpr int kMappedFrom = 256 << 10;
// A merge that removed less than a quarter of its words is not tried
// again: the list repeats too few.
constexpr std::size_t kMergeGainShare = 4;
// Merged runs for each thread: shares of unequal cost even out.
constexpr unsigned kSharesPerThread = 2;

class ListIntake {
 public:
  ListIntake(TextForm form, const IntakeSettings& settings, HeldWords& out, DropLog& log)
      : form_(form), settings_(settings), out_(out), log_(log), crew_(settings.Threads) {}

  // False when the list stops the intake.
  bool TakeBlock(std::uint8_t* bytes, std::size_t size);
  bool TakeLongLine(LineJudge& judge);
  void MergeWhenWorthIt();
  void Finish();

 private:
  void SortPiece(const std::uint8_t* bytes, std::uint32_t firstLine,
                 PieceWords& piece, SortRoom& room, EarlyRepeats& repeats, WordRun& run);
  void MergeRuns();
  void MergeShare(const ShareBounds& bounds, std::size_t share, WordRun& run, DropLog& log,
                  std::vector<LineLink>& moved) const;
  void Hold(WordRun run);
  void AddMissingLetters();

  TextForm form_;
  IntakeSettings settings_;
  HeldWords& out_;
  DropLog& log_;
  std::size_t held_ = 0;       // words in out_.Runs
  std::size_t afterMerge_ = 0;  // words left by the last merge
  bool mergesPay_ = true;
  WorkCrew crew_;
  // Each thread's room for sorting, and each piece's, from block to block.
  std::vector<SortRoom> rooms_;
  std::vector<PieceWords> pieces_;
};

bool ListIntake::TakeBlock(std::uint8_t* bytes, std::size_t size) {
  const std::size_t wanted = std::max<std::size_t>(
      std::min<std::size_t>(settings_.Threads, size / kSmallestPiece + 1),
      (size + kLargestPiece - 1) / kLargestPiece);
  const std::vector<std::size_t> ends = SplitIntoPieces(bytes, 0, size, std::max<std::size_t>(1, wanted));
  const auto pieces = static_cast<unsigned>(ends.size());
  // Pieces taken in turn by the threads.
  const unsigned workers = std::min(settings_.Threads, pieces);
  rooms_.resize(std::max<std::size_t>(rooms_.size(), workers));
  auto eachPiece = [&](const std::function<void(unsigned, SortRoom&)>& job) {
    crew_.RunAll(workers, [&](unsigned t) {
      for (unsigned i = t; i < pieces; i += workers) job(i, rooms_[t]);
    });
  };
  // The pieces' entries keep their room from block to block: fresh pages
  // for them would cost the kernel's zeroing, and the threads' faults
  // wait for one another.
  std::vector<PieceWords>& taken = pieces_;
  taken.resize(std::max<std::size_t>(taken.size(), pieces));
  for (unsigned i = 0; i < pieces; ++i) {
    std::vector<WordEntry> room = std::move(taken[i].Words);
    room.clear();
    taken[i] = PieceWords{};
    taken[i].Words = std::move(room);
  }
  std::vector<DropLog> logs(pieces, DropLog(log_.KeepsAll()));
  eachPiece([&](unsigned i, SortRoom&) {
    TakePiece(bytes, i == 0 ? 0 : ends[i - 1], ends[i], form_, taken[i], logs[i]);
  });

  // Each piece's lines follow those of the pieces before it.
  std::vector<std::uint32_t> firstLine(pieces);
  for (unsigned i = 0; i < pieces; ++i) {
    firstLine[i] = out_.Lines;
    out_.Lines += taken[i].Lines;
    out_.EmptyLines += taken[i].EmptyLines;
    out_.Letters |= taken[i].Letters;
    log_.Merge(logs[i], firstLine[i]);
    if (taken[i].Failure) {
      out_.Failure = taken[i].Failure;
      out_.Failure->Line += firstLine[i];
      return false;
    }
  }

  std::vector<WordRun> runs(pieces);
  std::vector<EarlyRepeats> repeats(pieces, EarlyRepeats(log_.KeepsAll()));
  eachPiece([&](unsigned i, SortRoom& room) {
    SortPiece(bytes, firstLine[i], taken[i], room, repeats[i], runs[i]);
  });
  for (unsigned i = 0; i < pieces; ++i) {
    out_.Repeats.Take(repeats[i]);
    Hold(std::move(runs[i]));
  }
  return true;
}

void ListIntake::Hold(WordRun run) {
  if (run.Count == 0) return;
  held_ += run.Count;
  out_.Runs.push_back(std::move(run));
}

void ListIntake::SortPiece(const std::uint8_t* bytes, std::uint32_t firstLine,
                           PieceWords& piece, SortRoom& room, EarlyRepeats& repeats,
                           WordRun& run) {
  std::vector<WordEntry>& words = piece.Words;
  for (WordEntry& entry : words) entry.Line += firstLine;
  SortWords(bytes, words, room);
  RemoveRepeats(bytes, words, repeats);
  run = MakeRun(bytes, words);
}

bool ListIntake::TakeLongLine(LineJudge& judge) {
  const std::uint32_t line = ++out_.Lines;
  const LineVerdict verdict = judge.Verdict();
  if (verdict != LineVerdict::Word) {
    PieceWords counts;
    const bool goOn = SettleLineNotKept(judge, verdict, line, counts, log_);
    out_.EmptyLines += counts.EmptyLines;
    if (counts.Failure) out_.Failure = counts.Failure;
    return goOn;
  }
  CountLoweredCapital(judge, log_);
  // A run of its own, so that the runs stay in the order of lines.
  const WordString& word = judge.Word();
  const WordBytes bytes(word.Text(), word.Length());
  WordRun run;
  run.Add(bytes, line);
  out_.Letters |= LetterBit(bytes);
  Hold(std::move(run));
  return true;
}

void ListIntake::MergeWhenWorthIt() {
  if (!mergesPay_ || out_.Runs.size() < 2) return;
  if (held_ < settings_.FirstMergeWords || held_ < 2 * afterMerge_) return;
  const std::size_t before = held_;
  MergeRuns();
  mergesPay_ = (before - held_) * kMergeGainShare >= before;
}

// The runs merged into runs of disjoint ranges of keys, each word once.
void ListIntake::MergeRuns() {
  const std::size_t shares = std::max(1u, settings_.Threads * kSharesPerThread);
  const ShareBounds bounds = ShareRuns(out_.Runs, shares, &crew_);
  std::vector<WordRun> merged(shares);
  std::vector<DropLog> logs(shares, DropLog(log_.KeepsAll()));
  std::vector<std::vector<LineLink>> moved(shares);
  // Shares taken in turn by the threads.
  const unsigned threads = std::max(1u, std::min<unsigned>(settings_.Threads, shares));
  crew_.RunAll(threads, [&](unsigned t) {
    for (std::size_t s = t; s < shares; s += threads) {
      MergeShare(bounds, s, merged[s], logs[s], moved[s]);
    }
  });
  out_.Runs.clear();
  held_ = 0;
  for (std::size_t s = 0; s < shares; ++s) {
    log_.Merge(logs[s], 0);
    out_.Moved.insert(out_.Moved.end(), moved[s].begin(), moved[s].end());
    Hold(std::move(merged[s]));
  }
  afterMerge_ = held_;
}

void ListIntake::MergeShare(const ShareBounds& bounds, std::size_t share, WordRun& run,
                            DropLog& log, std::vector<LineLink>& moved) const {
  // The records of the parts, at most: what the repeats leave is never
  // touched.
  run.Bytes.reserve(ShareBytes(bounds, share));
  std::uint32_t firstLine = 0;
  WordBytes kept;
  for (RunMerge merge(out_.Runs, bounds, share); !merge.Done(); merge.Next()) {
    const WordBytes word = merge.Word();
    const std::uint32_t line = merge.Line();
    if (run.Count != 0 && SameWord(kept, word)) {
      LogDuplicate(word, line, firstLine, log);
      if (out_.Repeats.HasRepeats(line)) moved.push_back({line, firstLine});
      continue;
    }
    firstLine = line;
    run.Add(word, line);
    kept = word;
  }
  run.Bytes.shrink_to_fit();
  run.Marks.shrink_to_fit();
}

void ListIntake::AddMissingLetters() {
  std::vector<std::uint8_t> bytes;
  std::vector<WordEntry> words;
  for (int i = 0; i < IndexLetters; ++i) {
    if ((out_.Letters >> i) & 1) continue;
    const auto letter = static_cast<std::uint8_t>(FirstIndexLetter + i);
    out_.AddedLetters += static_cast<char>(letter);
    bytes.push_back(letter);
    bytes.push_back(1);
    words.push_back({static_cast<std::uint32_t>(bytes.size() - 1), AddedWordLine});
  }
  SortWordsByComparison(bytes.data(), words);
  if (!words.empty()) out_.Runs.push_back(MakeRun(bytes.data(), words));
}

void ListIntake::Finish() { AddMissingLetters(); }

}  // namespace

Status TakeList(ListSource& source, TextForm form, const IntakeSettings& settings,
                HeldWords& out, DropLog& log) {
  // Buffers of a block come and go on every thread: mapped and given back
  // whole, rather than left in the threads' heaps. And one heap for all
  // threads: each more heap sets aside 64 MiB of address space, which a
  // limit on it (ulimit -v) counts.
  mallopt(M_MMAP_THRESHOLD, kMappedFrom);
  mallopt(M_ARENA_MAX, 1);
  IntakeSettings used = settings;
  used.Threads = std::max(1u, settings.Threads);
  ListBlocks blocks(source, form, used.BlockBytes);
  ListIntake intake(form, used, out, log);
  out.Repeats = EarlyRepeats(log.KeepsAll());
  for (;;) {
    ListBlocks::Kind kind = ListBlocks::Kind::End;
    if (Status status = blocks.Next(kind)) return status;
    if (kind == ListBlocks::Kind::End) break;
    const bool goOn = kind == ListBlocks::Kind::Lines
                          ? intake.TakeBlock(blocks.Bytes(), blocks.End())
                          : intake.TakeLongLine(blocks.Judge());
    if (!goOn) return 0;
    intake.MergeWhenWorthIt();
  }
  intake.Finish();
  return 0;
}

}  // namespace lexiform::prepare
