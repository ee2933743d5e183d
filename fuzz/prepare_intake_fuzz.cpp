// Fuzz target: lexiform-prepare's intake on arbitrary list bytes. The list
// read in blocks of a chosen size, given out in parts of a chosen size, on
// a chosen number of threads, with runs merged early or late, must give
// what a plain preparation of the whole list gives: the same prepared
// list, counts, report and stop for text that is not UTF-8. And a piece
// taken sixteen bytes at a time must give what it gives one byte after
// another.
//
// Input: one byte chooses the threads (1 to 4), one the block's size (64
// to 4,159 bytes), one the part's size (1 to 256 bytes), one the form
// (bits 0 and 3: UTF-8, code page 437, Latin-1 or code page 1252), whether
// every dropped word is kept, whether runs are merged early, and whether
// the list's lines are sorted by their bytes first (as LC_ALL=C sort
// gives them: pieces in order, runs that follow one another); the rest is
// the list.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "programs/prepare/word_intake.h"
#include "tests/programs/prepare/plain_prepare.h"

namespace {

using namespace lexiform::prepare;
using lexiform::WordBytes;

constexpr std::size_t kHeaderBytes = 4;
constexpr unsigned kMostThreads = 4;
constexpr std::size_t kSmallestBlock = 64;
constexpr std::size_t kBlockStep = 16;
constexpr std::size_t kLargestPart = 256;
constexpr std::size_t kEarlyMerge = 4;
constexpr TextForm kForms[] = {TextForm::Utf8, TextForm::Cp437, TextForm::Latin1,
                               TextForm::Cp1252};

std::string Words(const std::vector<std::uint8_t>& buffer, const PieceWords& piece) {
  std::string out;
  for (const WordEntry& word : piece.Words) {
    const WordBytes bytes = WordOf(buffer.data(), word.End);
    out.append(bytes.begin(), bytes.end());
    out += "|" + std::to_string(word.Line) + "\n";
  }
  return out + std::to_string(piece.Lines) + " " + std::to_string(piece.EmptyLines) + " " +
         std::to_string(piece.Letters) + (piece.Failure ? piece.Failure->Reason : "");
}

// The list as one piece, its last line ended by the end mark.
void CheckVectorPath(const std::string& list, TextForm form) {
  std::vector<std::uint8_t> fast(list.begin(), list.end());
  fast.push_back('\n');
  fast.resize(fast.size() + IntakeSpare);
  std::vector<std::uint8_t> plain = fast;
  PieceWords fastWords, plainWords;
  DropLog fastLog(true), plainLog(true);
  TakePiece(fast.data(), 0, list.size() + 1, form, fastWords, fastLog);
  TakePieceByteByByte(plain.data(), 0, list.size() + 1, form, plainWords, plainLog);
  FUZZ_CHECK(Words(fast, fastWords) == Words(plain, plainWords));
  FUZZ_CHECK(testing::Dropped(fastLog) == testing::Dropped(plainLog));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderBytes) return 0;
  IntakeSettings settings;
  settings.Threads = 1 + data[0] % kMostThreads;
  settings.BlockBytes = kSmallestBlock + data[1] * kBlockStep;
  const std::size_t part = 1 + data[2] % kLargestPart;
  const TextForm form = kForms[(data[3] & 1) | ((data[3] >> 2) & 2)];
  const bool keepAll = (data[3] & 2) != 0;
  if ((data[3] & 4) != 0) settings.FirstMergeWords = kEarlyMerge;
  std::string list(reinterpret_cast<const char*>(data) + kHeaderBytes, size - kHeaderBytes);
  if ((data[3] & 16) != 0) list = testing::SortedLines(list);

  const testing::Prepared plain = testing::PreparePlainly(list, form, keepAll);
  const testing::Prepared blocks = testing::PrepareInBlocks(list, form, keepAll, settings, part);
  FUZZ_CHECK(blocks.Failure == plain.Failure);
  FUZZ_CHECK(blocks.Text == plain.Text);
  FUZZ_CHECK(blocks.Counts == plain.Counts);
  FUZZ_CHECK(blocks.Log == plain.Log);
  CheckVectorPath(list, form);
  return 0;
}
