// The words of a dictionary as lexiform-dump prints them: with the digit or
// the accented letter that a shared tail code stands for, where the file
// tells which.
//
// A tail code 0x30 to 0x40 stands both for a digit or sign ('0' to '9',
// ':' to '@') and for the byte 0x50 higher (Ç ü é â ä à å ç ê ë è ï î ì Ä Å
// É); the reader gives back the accented byte. The file tells them apart:
// - always, at the first byte of a record's tail that has the code of the
//   previous word's byte there: the compiler shares every equal byte, so
//   this byte is the other one;
// - in a file whose index has every row a to z opened by its own one-letter
//   word, while the words so far are in the order of words
//   (wordlist/word_order.h), as a prepared list is:
//   - at the first byte: a word in the span of row x that begins with an
//     accented letter folding to another letter than x would stand in that
//     letter's row, so it begins with the digit; one folding to x (other
//     than in row z, which words without a row follow) begins with the
//     accented letter;
//   - at the second byte of a word of row x (not z): a word at or after
//     entry (x, b), when that entry names a word of the row, has a second
//     byte folding to b or above, so it holds the accented letter; a word
//     before it holds the digit when its accented reading would not fold
//     to a;
//   - anywhere else, where only one of the two readings comes after the
//     word before it in the order of words;
//   - and where both do, by the first word after it that does not take the
//     byte over: the words that share the byte are held until that word
//     comes, and take the reading after which it can still follow them in
//     the order of words ("a4", "a4-formaat", then "a5": "a\x84-formaat"
//     would come after "a\x85" and after "a5", so the 4 is a digit). Only
//     the first such byte of a word is held for; at most MaxHeldWords.
// Everywhere else the accented letter is kept, as the reader gives it.
// What is printed compiles to the same records: shared bytes are the
// previous printed word's, and the first byte of a tail differs from it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "buffile/word_string.h"
#include "dictionary/dictionary_format.h"
#include "dictionary/reader/record_stream.h"
#include "wordlist/word_order.h"

namespace lexiform {

// A record with its word as the dump prints it; the bytes are the
// ToldDigits' own or the stream's, valid until the next call. The word's
// Bytes lie in room for MaxWordLength bytes, which may be read whole.
struct ShownWord {
  std::uint32_t Offset;
  std::uint8_t RecordLength;
  const std::uint8_t* Record;
  std::uint8_t Length;
  const std::uint8_t* Bytes;

  WordBytes Word() const { return {Bytes, Length}; }
};

class ToldDigits {
 public:
  // Words held at most while a byte waits for the word that tells it.
  static constexpr std::size_t MaxHeldWords = 1024;

  explicit ToldDigits(const PairIndex& index);
  // The word slots are pointed into; a copy would point into the original.
  ToldDigits(const ToldDigits&) = delete;
  ToldDigits& operator=(const ToldDigits&) = delete;

  // Takes `record` (with its bytes), the next record of the file from 2704
  // on, and hands back the words now settled, in file order: none while
  // words are held, several when a held byte is told. Valid until the next
  // call.
  // Inlined into the caller's loop over the records.
  [[gnu::always_inline]] inline std::span<const ShownWord> Take(const DictionaryRecord& record,
                                                                const std::uint8_t* bytes);
  // At the end of the file, or before a damaged record: the words held.
  std::span<const ShownWord> Finish();

 private:
  inline void NoteRowStart(const DictionaryRecord& record);
  std::uint8_t Decide(const DictionaryRecord& record, int at, int shared);
  std::uint8_t ByOrder(int at, std::uint8_t accented, std::uint8_t digit);
  inline void NoteOrder(int shared);
  // The word of `record` after previous_, every shared code decided.
  [[gnu::always_inline]] inline void Build(const DictionaryRecord& record);
  struct HeldWord {
    std::uint32_t Offset;
    std::uint8_t RecordLength;
    std::uint8_t Record[1 + 2 * MaxWordLength];
    std::uint8_t Length;
    std::uint8_t Bytes[MaxWordLength];
  };
  void Hold(const DictionaryRecord& record, const std::uint8_t* bytes);
  void Resolve(int shared);
  // Hands the held words on to ready_.
  void LetGo();

  const PairIndex& index_;
  // Every row a to z opened, each by its own letter, so far.
  bool rowsTrusted_ = false;
  // Every word with no byte of a shared code came after the last such word
  // before it.
  bool ordered_ = true;
  // The first byte of this word that has a shared code (MaxWordLength for
  // none), its own or taken over from the previous word.
  int firstShared_ = MaxWordLength;
  // The previous word held no such byte: it is the last plain word, and
  // certain_ is only kept from the first word after it that holds one.
  bool lastPlain_ = false;
  int nextRow_ = 0;              // rows opened so far
  std::uint32_t nextStart_ = 0;  // the offset of the next row's one-letter word
  std::uint8_t row_ = FirstIndexLetter;
  // The word being read and the one before it, in two slots that change
  // places after every word.
  std::uint8_t slots_[2][MaxWordLength] = {};
  std::uint8_t* word_ = slots_[0];
  int length_ = 0;
  std::uint8_t* previous_ = slots_[1];
  int previousLength_ = 0;
  // The first byte where the previous word, and the word being read, differ
  // from the words as the reader rebuilt them (MaxWordLength for none).
  int sameAsRead_ = MaxWordLength;
  int wordSameAsRead_ = MaxWordLength;
  std::uint8_t certain_[MaxWordLength] = {};
  int certainLength_ = 0;
  // The first byte of this word both of whose readings came after the word
  // before it (MaxWordLength for none), and whether its first tail byte was
  // told by the previous word's byte of the same code.
  int guess_ = MaxWordLength;
  bool toldByPrevious_ = false;
  // The words held, which share the byte at heldAt_; those let go, until
  // the next call; and the words ready.
  std::vector<HeldWord> held_;
  std::vector<HeldWord> letGo_;
  int heldAt_ = 0;
  // Room for every word that can be ready at once (the held ones and the
  // word being read), of which the first readyCount_ are.
  std::vector<ShownWord> ready_;
  std::size_t readyCount_ = 0;
};

}  // namespace lexiform

#include "programs/dump/told_digits_inline.h"
