#include "compiler/compile_loop.h"

#include <cstring>
#include <utility>

#include "buffile/block_cursor.h"
#include "dictionary/writer/shared_prefix.h"
#include "dictionary/writer/word_record.h"
#include "compiler/driver_state.h"
#include "wordlist/lowered_line.h"
#include "wordlist/word_acceptance.h"

namespace lexiform {

namespace {

constexpr int LineFeedByte = 0x0A;

// A record is built in place when BufReserve(RecordRoom) would give room.
bool HasRecordRoom(const WriteCursor& room) { return room.Free() > RecordRoom; }

}  // namespace

// Kept out of its one caller, so that the loop's values have the
// registers to themselves rather than sharing them with the run's.
[[gnu::noinline]] LoopStop CompileWords(WordLoop& Loop, IndexBuilder& Builder, WordProgress& Console) {
  FileBlock* const output = Loop.Output;
  WordString* line = Loop.Line;
  WordString* previous = Loop.Previous;
  std::int32_t count = Loop.Count;
  std::uint8_t tick = Loop.Tick;
  std::uint8_t recordSize = Loop.RecordSize;
  Status status = 0;
  LoweredLineReader lines(Loop.Input);
  WriteCursor room(output);
  LoopStop stop = LoopStop::EndOfList;
  for (;;) {
    status = lines.Next(*line);
    if (status != 0) {
      // A read error is not the end of the list: what was compiled so far
      // would pass for the whole dictionary.
      stop = status == BufStatusEof ? LoopStop::EndOfList : LoopStop::ReadFailed;
      break;
    }

    const std::uint8_t length = line->Length();
    const std::uint8_t previousLength = previous->Length();
    // The bytes shared with the previous word tell whether the line
    // repeats it, and become the record's prefix byte.
    std::uint8_t shared = 0;
    const LineFate fate = JudgeLineBy(length, [&] {
      shared = SharedPrefix(*previous, previousLength, *line, length);
      return shared == length && length == previousLength;
    });
    if (fate != LineFate::Word) {
      // Only a line too long to be a word is looked into, so that the
      // words' path costs nothing more.
      if (fate == LineFate::TooLong) [[unlikely]] {
        Loop.SawLineFeed |= std::memchr(line->Text(), LineFeedByte, length) != nullptr;
        Loop.SawNul |= std::memchr(line->Text(), 0, length) != nullptr;
      }
      continue;
    }

    if (IndexNextWordSetsEntries(Builder, *line, shared)) [[unlikely]] {
      room.Commit();
      std::uint16_t low = 0;
      std::uint16_t high = 0;
      // Without the record's offset its index entries would be wrong.
      status = BufTell(output, &low, &high);
      if (status != 0) {
        stop = LoopStop::TellFailed;
        break;
      }
      IndexWordAt(Builder, *line, JoinHalves(low, high));
    }
    if (HasRecordRoom(room)) [[likely]] {
      const int size = BuildRecordInRoom(*line, length, shared, previousLength, room.At());
      if (size < 0) {
        room.Advance(1);
        stop = LoopStop::InvalidCharacter;
        break;
      }
      room.Advance(size);
      recordSize = static_cast<std::uint8_t>(size);
    } else {
      room.Commit();
      Status written = 0;
      std::uint8_t size = recordSize;
      const RecordResult result =
          EncodeRecordAfter(*line, length, shared, previousLength, output, written, size);
      room.Reload();
      status = written;
      recordSize = size;
      if (result == RecordResult::InvalidCharacter) {
        stop = LoopStop::InvalidCharacter;
        break;
      }
      if (status != 0) {
        stop = LoopStop::WriteFailed;
        break;
      }
    }
    std::swap(line, previous);
    // One-letter words are not counted.
    if (length > 1) {
      ++count;
      if (++tick >= ProgressEvery) {
        tick = 0;
        if (!Console.Progress(count)) {
          stop = LoopStop::ConsoleFailed;
          break;
        }
      }
    }
  }
  lines.Sync();
  room.Commit();
  // A binary file's first line may be short enough to be taken as a word,
  // and a byte of it no record can store ends the run before any long
  // line was looked into: a dictionary given as the list fails so.
  if (stop == LoopStop::InvalidCharacter) {
    Loop.SawNul |= std::memchr(line->Text(), 0, line->Length()) != nullptr;
  }
  Loop.Line = line;
  Loop.Previous = previous;
  Loop.Status = status;
  Loop.Count = count;
  Loop.Tick = tick;
  Loop.RecordSize = recordSize;
  return stop;
}

}  // namespace lexiform
