// The fast paths of preparing against their plain twins: lines taken
// sixteen bytes at a time against one byte after another; the order keys
// and the radix sort against the order of words over every byte value and
// length; and the whole of reading a list in blocks, on threads, in sorted
// runs merged early and late, against a plain preparation of the whole
// list at once (one map of the words seen, one sort) — on random lists
// with every kind of line the rules tell apart, lines longer than a block,
// and blocks, parts and pieces of many sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "dictionary/dictionary_format.h"
#include "programs/prepare/prepared_words.h"
#include "programs/prepare/run_merge.h"
#include "programs/prepare/utf8_display.h"
#include "programs/prepare/word_intake.h"
#include "programs/prepare/word_run.h"
#include "tests/programs/prepare/plain_prepare.h"

namespace lexiform::prepare {
namespace {

using testing::BytesOf;
using testing::Dropped;
using testing::PreparePlainly;
using testing::PrepareInBlocks;
using testing::Prepared;
using testing::SortedLines;

// Lines of 0 to 40 bytes and now and then of 300: letters and capitals,
// white space at the ends and inside, UTF-8 letters code page 437 has (é)
// and lacks (ø), a byte of code page 437 that is no UTF-8 (0x82), ß,
// digits; ended by LF, CR LF or CR.
std::string RandomList(std::mt19937& random, int lines, bool utf8) {
  const std::vector<std::string> pieces = {
      "a", "b", "e", "s", "z", "A", "Q", " ", "\t", "1", "'", "-",
      utf8 ? "\xC3\xA9" : "\x82", utf8 ? "\xC3\x9F" : "\xE1", utf8 ? "\xC3\xB8" : "\x9B"};
  const std::vector<std::string> ends = {"\n", "\r\n", "\r"};
  std::string list;
  std::vector<std::string> earlier;
  for (int i = 0; i < lines; ++i) {
    const int length = random() % 50 == 0 ? 300 : static_cast<int>(random() % 41);
    std::string line;
    while (static_cast<int>(line.size()) < length) line += pieces[random() % pieces.size()];
    // A long line of white space around a short word is a word.
    if (length == 300 && random() % 2 == 0) line = std::string(150, ' ') + "Mid" + std::string(150, '\t');
    // Repeats, so that some words come twice.
    if (random() % 4 == 0 && !earlier.empty()) line = earlier[random() % earlier.size()];
    earlier.push_back(line);
    list += line + ends[random() % ends.size()];
  }
  return list;
}

std::vector<std::uint8_t> Buffer(const std::string& list) {
  std::vector<std::uint8_t> buffer(list.begin(), list.end());
  buffer.resize(list.size() + IntakeSpare);
  return buffer;
}

std::string Words(const std::vector<std::uint8_t>& buffer, const std::vector<WordEntry>& words) {
  std::string out;
  for (const WordEntry& word : words) {
    WordBytes bytes = WordOf(buffer.data(), word.End);
    out.append(bytes.begin(), bytes.end());
    out += "|" + std::to_string(word.Line) + "\n";
  }
  return out;
}

TEST(TakePiece, VectorsGiveWhatBytesGiveAtEveryOffset) {
  std::mt19937 random(7);
  for (TextForm form : {TextForm::Utf8, TextForm::Cp437}) {
    for (int offset = 0; offset < 32; ++offset) {
      std::string list = std::string(offset, 'x') + "\n" + RandomList(random, 300, form == TextForm::Utf8);
      list += "\n";
      std::vector<std::uint8_t> fast = Buffer(list);
      std::vector<std::uint8_t> plain = Buffer(list);
      PieceWords fastWords, plainWords;
      DropLog fastLog(true), plainLog(true);
      TakePiece(fast.data(), 0, list.size(), form, fastWords, fastLog);
      TakePieceByteByByte(plain.data(), 0, list.size(), form, plainWords, plainLog);
      ASSERT_FALSE(plainWords.Failure.has_value());
      EXPECT_EQ(Words(fast, fastWords.Words), Words(plain, plainWords.Words)) << offset;
      EXPECT_EQ(fastWords.Lines, plainWords.Lines);
      EXPECT_EQ(fastWords.EmptyLines, plainWords.EmptyLines);
      EXPECT_EQ(fastWords.Letters, plainWords.Letters);
      EXPECT_EQ(Dropped(fastLog), Dropped(plainLog));
    }
  }
}

// Words of every length from 1 to 30 with every byte value first, last
// and in the middle, among bytes that fold (é, É), that have no row, and 0.
std::vector<std::string> EveryByteAndLength() {
  const std::string filler = std::string("ab\x82\x90" "e\0z'", 8) + "\x99\xE1" "abcdefghijklmnopqrstuv";
  std::vector<std::string> words;
  for (int length = 1; length <= MaxWordLength; ++length) {
    for (int byte = 0; byte < 256; ++byte) {
      const std::string rest = filler.substr(0, length - 1);
      words.push_back(static_cast<char>(byte) + rest);
      words.push_back(rest + static_cast<char>(byte));
      std::string middle = rest + "x";
      middle[length / 2] = static_cast<char>(byte);
      words.push_back(middle);
      words.push_back("e" + rest.substr(0, length - 1));
    }
  }
  return words;
}

TEST(WordOrderKeys, OrderAsTheWordsDoOverEveryByteAndLength) {
  std::vector<std::string> words = EveryByteAndLength();
  std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
    return CompareWords(BytesOf(a), BytesOf(b)) < 0;
  });
  words.erase(std::unique(words.begin(), words.end()), words.end());
  // Keys and continuations never go down, and where they go up the
  // words differ.
  for (std::size_t i = 1; i < words.size(); ++i) {
    const WordBytes a = BytesOf(words[i - 1]);
    const WordBytes b = BytesOf(words[i]);
    ASSERT_LE(WordOrderKey(a), WordOrderKey(b)) << i;
    if (WordOrderKey(a) == WordOrderKey(b)) {
      ASSERT_LE(WordOrderKeyAfter(a), WordOrderKeyAfter(b)) << i;
    }
  }
}

// The words of `words` in a byte store, each at the line of its place.
std::vector<WordEntry> StoreWords(const std::vector<std::string>& words,
                                  std::vector<std::uint8_t>& bytes) {
  std::vector<WordEntry> entries;
  for (std::size_t i = 0; i < words.size(); ++i) {
    bytes.insert(bytes.end(), words[i].begin(), words[i].end());
    bytes.push_back(static_cast<std::uint8_t>(words[i].size()));
    entries.push_back({static_cast<std::uint32_t>(bytes.size() - 1), static_cast<std::uint32_t>(i + 1)});
  }
  return entries;
}

TEST(SortWords, RadixRoundsGiveTheOrderOfWords) {
  std::mt19937 random(3);
  const std::vector<std::string> every = EveryByteAndLength();
  // Each word twice: the lower line first.
  std::vector<std::string> twice = every;
  twice.insert(twice.end(), every.begin(), every.end());
  std::vector<std::string> shuffled = twice;
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  std::vector<std::string> sorted = twice;
  std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    return CompareWords(BytesOf(a), BytesOf(b)) < 0;
  });
  // In order but for the last two words, and but for the first two: the
  // order is told wrong only after the whole, or at once.
  std::vector<std::string> lastSwapped = sorted;
  std::swap(lastSwapped[lastSwapped.size() - 1], lastSwapped[lastSwapped.size() - 3]);
  std::vector<std::string> firstSwapped = sorted;
  std::swap(firstSwapped[0], firstSwapped[2]);
  std::vector<std::string> reversed(sorted.rbegin(), sorted.rend());
  // Fewer words than the radix rounds are for.
  const std::vector<std::string> few(sorted.begin(), sorted.begin() + 200);
  std::vector<std::string> fewSwapped = few;
  std::swap(fewSwapped[100], fewSwapped[102]);
  const std::vector<std::pair<const char*, const std::vector<std::string>*>> cases = {
      {"shuffled", &shuffled},          {"sorted", &sorted},   {"last swapped", &lastSwapped},
      {"first swapped", &firstSwapped}, {"reversed", &reversed}, {"few", &few},
      {"few swapped", &fewSwapped}};
  for (const auto& [name, words] : cases) {
    std::vector<std::uint8_t> bytes;
    std::vector<WordEntry> entries = StoreWords(*words, bytes);
    std::vector<WordEntry> plain = entries;
    SortRoom room;
    SortWords(bytes.data(), entries, room);
    std::stable_sort(plain.begin(), plain.end(), [&](const WordEntry& a, const WordEntry& b) {
      return CompareWords(WordOf(bytes.data(), a), WordOf(bytes.data(), b)) < 0;
    });
    ASSERT_EQ(entries.size(), plain.size()) << name;
    for (std::size_t i = 0; i < plain.size(); ++i) {
      ASSERT_EQ(entries[i].End, plain[i].End) << name << " " << i;
    }
    EXPECT_TRUE(InOrder(bytes.data(), entries)) << name;
  }
}

// A run of `words`, given in order, each with its line.
WordRun RunOf(const std::vector<std::pair<std::string, std::uint32_t>>& words) {
  WordRun run;
  for (const auto& [word, line] : words) run.Add(BytesOf(word), line);
  return run;
}

// Records hold every word length and line number, the largest a list can
// have among them, whether written from a sorted piece or one by one; a
// place is kept for every RunMarkEvery-th record.
TEST(WordRun, RecordsGiveBackEveryLengthAndLine) {
  const std::vector<std::uint32_t> lines = {AddedWordLine, 1, 65536, 0xFFFFFFFEu, 0xFFFFFFFFu};
  std::vector<std::uint8_t> piece;
  std::vector<WordEntry> entries;
  std::vector<std::pair<std::string, std::uint32_t>> expected;
  WordRun added;
  for (int i = 0; i < 200; ++i) {
    const int length = 1 + i % MaxWordLength;
    const std::string word(static_cast<std::size_t>(length), static_cast<char>('a' + i % 26));
    const std::uint32_t line = lines[i % lines.size()];
    piece.insert(piece.end(), word.begin(), word.end());
    piece.push_back(static_cast<std::uint8_t>(word.size()));
    entries.push_back({static_cast<std::uint32_t>(piece.size() - 1), line});
    added.Add(BytesOf(word), line);
    expected.emplace_back(word, line);
  }
  const WordRun made = MakeRun(piece.data(), entries);
  for (const WordRun* run : {static_cast<const WordRun*>(&added), &made}) {
    ASSERT_EQ(run->Count, expected.size());
    ASSERT_EQ(run->Marks.size(), (expected.size() + RunMarkEvery - 1) / RunMarkEvery);
    const std::uint8_t* record = run->Begin();
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (i % RunMarkEvery == 0) {
        EXPECT_EQ(run->Marks[i / RunMarkEvery], static_cast<std::size_t>(record - run->Begin()));
      }
      const WordBytes word = RecordWord(record);
      EXPECT_EQ(std::string(word.begin(), word.end()), expected[i].first) << i;
      EXPECT_EQ(RecordLine(record), expected[i].second) << i;
      record = NextRecord(record);
    }
    EXPECT_EQ(record, run->End());
  }
}

// Shares are ranges of keys: every key of a share comes before every key
// of the next in every run; each bound is a record's place, with the
// record before it; the shares' merges in turn give every word in order.
// Runs of every size about the kept places, shared out in many ways.
TEST(ShareRuns, BoundsAreRecordsThatSplitTheKeysInOrder) {
  std::mt19937 random(3);
  constexpr std::size_t kMark = RunMarkEvery;
  const std::vector<std::size_t> sizes = {0,         1,         kMark - 1, kMark, kMark + 1,
                                          2 * kMark - 1, 2 * kMark, 2 * kMark + 1, 300, 1000};
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  for (int round = 0; round < 4; ++round) {
    std::vector<WordRun> runs;
    std::vector<std::string> all;
    std::uint32_t line = 1;
    for (std::size_t size : sizes) {
      std::vector<std::string> words;
      for (std::size_t i = 0; i < size; ++i) {
        std::string word;
        // Few letters in the first rounds: long stretches of equal keys.
        const std::size_t length = 1 + random() % (round < 2 ? 3 : 12);
        while (word.size() < length) word += letters[random() % (round == 0 ? 2 : 26)];
        words.push_back(word);
      }
      std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
        return CompareWords(BytesOf(a), BytesOf(b)) < 0;
      });
      WordRun run;
      for (const std::string& word : words) run.Add(BytesOf(word), line++);
      all.insert(all.end(), words.begin(), words.end());
      runs.push_back(std::move(run));
    }
    std::stable_sort(all.begin(), all.end(), [](const std::string& a, const std::string& b) {
      return CompareWords(BytesOf(a), BytesOf(b)) < 0;
    });
    for (std::size_t count : {1u, 2u, 3u, 7u, 64u, 500u}) {
      const ShareBounds bounds = ShareRuns(runs, count);
      ASSERT_EQ(bounds.size(), count + 1);
      std::vector<std::uint64_t> lowest(count, ~std::uint64_t{0});
      std::vector<std::uint64_t> highest(count, 0);
      std::vector<bool> any(count, false);
      for (std::size_t r = 0; r < runs.size(); ++r) {
        const WordRun& run = runs[r];
        std::size_t s = 0;
        std::size_t before = NoRecord;
        for (const std::uint8_t* at = run.Begin();; at = NextRecord(at)) {
          const std::size_t place = static_cast<std::size_t>(at - run.Begin());
          while (s <= count && bounds[s][r].At == place) {
            EXPECT_EQ(bounds[s][r].Before, before) << count << " " << s << " " << r;
            ++s;
          }
          if (at == run.End()) break;
          ASSERT_GT(s, 0u);
          const std::uint64_t key = WordOrderKey(RecordWord(at));
          lowest[s - 1] = std::min(lowest[s - 1], key);
          highest[s - 1] = std::max(highest[s - 1], key);
          any[s - 1] = true;
          before = place;
        }
        EXPECT_EQ(s, count + 1) << "every bound a record's place, in order";
      }
      std::optional<std::uint64_t> previous;
      for (std::size_t s = 0; s < count; ++s) {
        if (!any[s]) continue;
        if (previous) {
          EXPECT_LT(*previous, lowest[s]) << count << " " << s;
        }
        previous = highest[s];
      }
      std::vector<std::string> merged;
      for (std::size_t s = 0; s < count; ++s) {
        for (RunMerge merge(runs, bounds, s); !merge.Done(); merge.Next()) {
          merged.emplace_back(merge.Word().begin(), merge.Word().end());
        }
      }
      EXPECT_EQ(merged, all) << count;
    }
  }
}

// Runs merged into one share: parts that follow one another are read in
// turn, parts that overlap, or meet at one word, through the heap; of
// equal words the lower line first.
TEST(RunMerge, GivesWordsThenLinesInOrderWhetherPartsOverlapOrNot) {
  using Words = std::vector<std::pair<std::string, std::uint32_t>>;
  struct Case {
    const char* Name;
    std::vector<Words> Runs;
    std::string Merged;
  };
  const std::vector<Case> cases = {
      {"none", {}, ""},
      {"one", {{{"a", 4}, {"b", 2}}}, "a4 b2 "},
      {"in turn", {{{"d", 1}, {"e", 2}}, {{"a", 3}, {"b", 4}}, {{"f", 5}}}, "a3 b4 d1 e2 f5 "},
      {"overlapping", {{{"a", 1}, {"d", 2}}, {{"b", 3}, {"c", 4}}}, "a1 b3 c4 d2 "},
      {"meeting at a word", {{{"a", 1}, {"c", 9}}, {{"c", 2}, {"d", 3}}}, "a1 c2 c9 d3 "},
      {"meeting, lower line first", {{{"c", 2}, {"d", 3}}, {{"a", 1}, {"c", 9}}}, "a1 c2 c9 d3 "},
      // The highest bytes, in parts that end before and after them.
      {"highest keys", {{{"a", 1}, {std::string(20, '\xFF'), 3}}, {{"b", 2}}, {{std::string(20, '\xFF'), 4}}},
       "a1 b2 " + std::string(20, '\xFF') + "3 " + std::string(20, '\xFF') + "4 "},
  };
  for (const Case& c : cases) {
    std::vector<WordRun> runs;
    for (const Words& words : c.Runs) runs.push_back(RunOf(words));
    std::string merged;
    for (RunMerge merge(runs, ShareRuns(runs, 1), 0); !merge.Done(); merge.Next()) {
      merged.append(merge.Word().begin(), merge.Word().end());
      merged += std::to_string(merge.Line()) + " ";
    }
    EXPECT_EQ(merged, c.Merged) << c.Name;
  }
}

// Many overlapping parts, of every count up to past a power of two: the
// tree of losers over them, with parts ending early and late, and words
// whose order keys are equal (a long shared start), held against a plain
// sort of all the words.
TEST(RunMerge, ManyOverlappingPartsGiveEveryWordInOrder) {
  std::mt19937 random(28);
  const std::vector<std::string> starts = {"", "a", "interdenominationalis", "interdenominationalism"};
  for (std::size_t count = 2; count <= 33; ++count) {
    const auto inOrder = [](const auto& a, const auto& b) {
      const int order = CompareWords(BytesOf(a.first), BytesOf(b.first));
      return order != 0 ? order < 0 : a.second < b.second;
    };
    std::vector<std::pair<std::string, std::uint32_t>> all;
    std::vector<WordRun> runs;
    std::uint32_t line = 1;
    for (std::size_t r = 0; r < count; ++r) {
      std::vector<std::pair<std::string, std::uint32_t>> words;
      const std::size_t size = random() % 3 == 0 ? 1 : random() % 40;
      for (std::size_t w = 0; w < size; ++w) {
        std::string word = starts[random() % starts.size()];
        for (std::size_t c = 1 + random() % 3; c > 0; --c) word += static_cast<char>('a' + random() % 3);
        words.emplace_back(word, line++);
      }
      std::sort(words.begin(), words.end(), inOrder);
      all.insert(all.end(), words.begin(), words.end());
      runs.push_back(RunOf(words));
    }
    std::sort(all.begin(), all.end(), inOrder);
    std::string expected;
    for (const auto& [word, at] : all) expected += word + std::to_string(at) + " ";
    std::string merged;
    for (RunMerge merge(runs, ShareRuns(runs, 1), 0); !merge.Done(); merge.Next()) {
      merged.append(merge.Word().begin(), merge.Word().end());
      merged += std::to_string(merge.Line()) + " ";
    }
    EXPECT_EQ(merged, expected) << count << " parts";
  }
}

void ExpectSame(const Prepared& blocks, const Prepared& plain, const std::string& where) {
  EXPECT_EQ(blocks.Failure, plain.Failure) << where;
  EXPECT_EQ(blocks.Text, plain.Text) << where;
  EXPECT_EQ(blocks.Counts, plain.Counts) << where;
  EXPECT_EQ(blocks.Log, plain.Log) << where;
}

TEST(PrepareWords, BlocksThreadsAndRunsGiveWhatThePlainPreparationGives) {
  std::mt19937 random(11);
  struct Way {
    unsigned Threads;
    std::size_t Block;
    std::size_t Part;
    std::size_t FirstMerge;
  };
  // Blocks shorter than the long lines; parts of a byte; merges early.
  const std::vector<Way> ways = {
      {1, 8 << 20, 1 << 20, 1 << 20}, {1, 64, 1, 1 << 20}, {3, 200, 13, 40},
      {4, 4096, 1 << 20, 100},        {7, 1000, 7, 1},     {2, 100000, 4096, 1 << 20},
  };
  for (int round = 0; round < 6; ++round) {
    const bool utf8 = round != 3;
    const TextForm form = utf8 ? TextForm::Utf8 : TextForm::Cp437;
    std::string list = RandomList(random, 3000, utf8);
    if (round == 1) list = "\xEF\xBB\xBF" + list + "last";
    // The end-of-file mark after a last line longer than a block.
    if (round == 2) list += std::string(150, ' ') + "End\x1A";
    // A sorted list: pieces in order, runs whose parts follow one
    // another; and two copies of it, whose runs hold the same words.
    if (round >= 4) list = SortedLines(list);
    if (round == 5) list += list;
    for (bool keepAll : {true, false}) {
      const Prepared plain = PreparePlainly(list, form, keepAll);
      for (const Way& way : ways) {
        IntakeSettings settings;
        settings.Threads = way.Threads;
        settings.BlockBytes = way.Block;
        settings.FirstMergeWords = way.FirstMerge;
        ExpectSame(PrepareInBlocks(list, form, keepAll, settings, way.Part), plain,
                   "round " + std::to_string(round) + ", block " + std::to_string(way.Block));
      }
    }
  }
}

TEST(PrepareWords, TheEndMarkAfterALongLastLineIsDroppedWhereverABlockEnds) {
  for (std::size_t pad = 0; pad < 70; ++pad) {
    const std::string list = "x\n" + std::string(100 + pad, ' ') + "End\x1A";
    IntakeSettings settings;
    settings.BlockBytes = 64;
    ExpectSame(PrepareInBlocks(list, TextForm::Utf8, true, settings, 1 << 20),
               PreparePlainly(list, TextForm::Utf8, true), std::to_string(pad));
  }
}

TEST(PrepareWords, TextThatIsNotUtf8StopsAtTheSameLineEveryWay) {
  std::mt19937 random(5);
  const std::string base = RandomList(random, 2000, true);
  // In a short line, at the end of a long one, and cut short by the end.
  for (const std::string& bad : {std::string("\xFF\n"), std::string(500, 'x') + "\xC3(\n",
                                std::string(300, ' ') + "\xE2\x82"}) {
    std::string list = base;
    list.insert(bad.back() == '\n' ? list.size() / 2 : list.size(), bad);
    const Prepared plain = PreparePlainly(list, TextForm::Utf8, false);
    ASSERT_FALSE(plain.Failure.empty());
    for (std::size_t block : {64u, 256u, 8u << 20}) {
      for (unsigned threads : {1u, 5u}) {
        IntakeSettings settings;
        settings.Threads = threads;
        settings.BlockBytes = block;
        EXPECT_EQ(PrepareInBlocks(list, TextForm::Utf8, false, settings, 1000).Failure, plain.Failure)
            << block;
      }
    }
  }
}

}  // namespace
}  // namespace lexiform::prepare
