#include "dictionary/writer/pair_index.h"

namespace lexiform {

namespace {

constexpr std::uint8_t kSecondIndexLetter = FirstIndexLetter + 1;

// Sets the entries of `row` from column `from` to `to`; an empty range
// (from past to) sets nothing.
void FillColumns(PairIndex& index, std::uint8_t row, std::uint8_t from,
                 std::uint8_t to, std::uint32_t offset) {
  for (int column = from; column <= to; ++column) {
    index.Set(row, static_cast<std::uint8_t>(column), offset);
  }
}

}  // namespace

void IndexInit(IndexBuilder& Builder) {
  Builder.Index.Bytes.fill(0);
  Builder.NextRow = FirstIndexLetter;
  Builder.CurRow = FirstIndexLetter;
  Builder.NextCol = kSecondIndexLetter;
  Builder.LastPos = 0;
  Builder.LastTellStatus = 0;
}

void IndexEntries(IndexBuilder& Builder, const WordString& Word) {
  std::uint8_t first = AccentFold(Word[0]);
  if (Word.Length() == 1) {
    // One row per qualifying one-letter word, whatever its own letter; past
    // row z there is no row to open.
    if (first < Builder.NextRow || Builder.NextRow > LastIndexLetter) return;
    Builder.Index.Set(Builder.NextRow, FirstIndexLetter, Builder.LastPos);
    if (Builder.NextRow > FirstIndexLetter) {
      FillColumns(Builder.Index, Builder.CurRow, Builder.NextCol, LastIndexLetter,
                  Builder.LastPos);
    }
    Builder.NextCol = kSecondIndexLetter;
    Builder.CurRow = Builder.NextRow;
    ++Builder.NextRow;
    return;
  }

  std::uint8_t second = AccentFold(Word[1]);
  // A second byte past z has no column.
  if (first == Builder.CurRow && second >= Builder.NextCol &&
      second <= LastIndexLetter) {
    FillColumns(Builder.Index, Builder.CurRow, Builder.NextCol, second,
                Builder.LastPos);
    Builder.NextCol = static_cast<std::uint8_t>(second + 1);
  }
}

void IndexWordAt(IndexBuilder& Builder, const WordString& Word, std::uint32_t Offset) {
  Builder.LastPos = Offset;
  IndexEntries(Builder, Word);
}

Status IndexLastRecord(IndexBuilder& Builder, FileBlock* OutputFile, std::uint8_t RecordSize) {
  std::uint16_t low = 0;
  std::uint16_t high = 0;
  if (Status status = BufTell(OutputFile, &low, &high); status != 0) return status;
  Builder.LastPos = JoinHalves(low, high) - RecordSize;
  return 0;
}

void IndexFinish(IndexBuilder& Builder) {
  FillColumns(Builder.Index, Builder.CurRow, Builder.NextCol, LastIndexLetter,
              Builder.LastPos);
}

}  // namespace lexiform
