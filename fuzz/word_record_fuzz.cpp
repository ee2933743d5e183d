// Fuzz target: EncodeWordRecord on arbitrary pairs of previous word and
// word. The output block has a one-byte buffer, so every BufWrite the
// encoder makes reaches the fake operating system as one write of its own
// and the record's shape can be seen: one write of one byte for a
// single-letter or plural record, one write of the prefix byte and one of
// the tail for a front-coded record, the prefix byte alone when the tail
// holds a byte that cannot be stored. The tail must stand for the word's
// rest under some reading of its bytes (the codes overlap, so that is
// checked by trying every reading) and equal the code of the one-byte-at-
// a-time coder. Encoded again through a block with room to spare, where
// records are built in place, the word gives the same bytes.
//
// Input: one byte for the previous word's length (0 to 30), one for the
// word's (1 to 30), then the two words' bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dictionary/writer/tail_encoder.h"
#include "dictionary/writer/word_record.h"
#include "fuzz/fuzz_check.h"
#include "tests/support/fake_os.h"

namespace {

using lexiform::testing::OsCall;

constexpr std::size_t kHeaderBytes = 2;
constexpr std::uint8_t kName[] = {3, 'o', 'u', 't', 0};
constexpr std::uint8_t kWideName[] = {4, 'w', 'i', 'd', 'e', 0};
// A block whose buffer holds one byte: every write goes straight through.
constexpr std::uint16_t kPassThroughBlock = lexiform::FileBlockHeaderSize + 1;
// A block whose buffer takes any record in place.
constexpr std::uint16_t kRoomyBlock = lexiform::FileBlockHeaderSize + 256;
constexpr std::uint8_t kPlural = 0x21;
constexpr std::uint8_t kFlag = 0x80;
constexpr std::uint8_t kFirstInvalid = 0xA9;
constexpr std::uint8_t kDoubledFirst = 0x01;
constexpr std::uint8_t kDoubledLast = 0x1A;
constexpr std::uint8_t kDoubledBase = 0x60;
constexpr std::uint8_t kAccentCodeFirst = 0x30;
constexpr std::uint8_t kAccentCodeLast = 0x58;
constexpr std::uint8_t kAccentShift = 0x50;

// Whether `code` (the end flag taken off) can stand for `word` exactly:
// each byte read as a byte of its own, a doubled letter, an accented byte
// or a suffix.
bool Stands(const std::vector<std::uint8_t>& code, const std::uint8_t* word,
            std::size_t length) {
  // reach[j]: the first i codes can stand for the first j bytes.
  std::vector<char> reach(length + 1, 0);
  reach[0] = 1;
  for (std::uint8_t c : code) {
    std::vector<char> next(length + 1, 0);
    for (std::size_t j = 0; j < length; ++j) {
      if (!reach[j]) continue;
      if (c < kFlag && word[j] == c) next[j + 1] = 1;
      if (c >= kAccentCodeFirst && c <= kAccentCodeLast && word[j] == c + kAccentShift) {
        next[j + 1] = 1;
      }
      if (c >= kDoubledFirst && c <= kDoubledLast && j + 1 < length &&
          word[j] == c + kDoubledBase && word[j + 1] == word[j]) {
        next[j + 2] = 1;
      }
      for (const lexiform::SuffixToken& s : lexiform::SuffixTokens) {
        if (c == s.Token && j + s.Letters <= length &&
            std::memcmp(word + j, s.Suffix, s.Letters) == 0) {
          next[j + s.Letters] = 1;
        }
      }
    }
    reach = next;
  }
  return reach[length] != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderBytes) return 0;
  std::size_t prevLength = data[0] % (lexiform::MaxWordLength + 1);
  std::size_t curLength = 1 + data[1] % lexiform::MaxWordLength;
  if (size < kHeaderBytes + prevLength + curLength) return 0;
  const std::uint8_t* prevBytes = data + kHeaderBytes;
  const std::uint8_t* cur = prevBytes + prevLength;

  lexiform::WordString prevWord;
  prevWord.Assign(prevBytes, prevLength);
  lexiform::WordString curWord;
  curWord.Assign(cur, curLength);
  if (curWord == prevWord) return 0;  // the driver never asks for this

  lexiform::testing::FakeOs os;
  std::vector<std::uint8_t> memory(kPassThroughBlock);
  auto* block = reinterpret_cast<lexiform::FileBlock*>(memory.data());
  FUZZ_CHECK(lexiform::BufOpen(kName, lexiform::ModeCreate | 1, block,
                               kPassThroughBlock) == 0);
  os.ClearCalls();
  lexiform::Status status = -99;
  lexiform::RecordResult result = lexiform::EncodeWordRecord(
      curWord, static_cast<std::uint8_t>(curLength), prevWord,
      static_cast<std::uint8_t>(prevLength), block, status);
  FUZZ_CHECK(status == 0);
  std::vector<std::uint32_t> writes;
  for (const auto& call : os.Calls()) {
    FUZZ_CHECK(call.Call == OsCall::Write);
    writes.push_back(call.Amount);
  }
  const lexiform::testing::Bytes& record = os.File("out");

  std::size_t prefix = 0;
  while (prefix < prevLength && prefix < curLength && prevBytes[prefix] == cur[prefix]) {
    ++prefix;
  }
  const std::uint8_t* tail = cur + prefix;
  std::size_t tailLength = curLength - prefix;
  bool storable = true;
  for (std::size_t i = 0; i < tailLength; ++i) storable &= tail[i] < kFirstInvalid;

  if (curLength == 1) {
    FUZZ_CHECK(result == lexiform::RecordResult::NotCounted);
    FUZZ_CHECK(writes == std::vector<std::uint32_t>{1});
    FUZZ_CHECK(record[0] == (cur[0] | kFlag));
  } else if (tailLength == 1 && tail[0] == 's' && curLength == prevLength + 1) {
    FUZZ_CHECK(result == lexiform::RecordResult::Counted);
    FUZZ_CHECK(writes == std::vector<std::uint32_t>{1});
    FUZZ_CHECK(record[0] == kPlural);
  } else if (!storable) {
    FUZZ_CHECK(result == lexiform::RecordResult::InvalidCharacter);
    FUZZ_CHECK(writes == std::vector<std::uint32_t>{1});
    FUZZ_CHECK(record[0] == prefix);
  } else {
    FUZZ_CHECK(result == lexiform::RecordResult::Counted);
    FUZZ_CHECK(writes.size() == 2 && writes[0] == 1);
    FUZZ_CHECK(record.size() == 1 + writes[1]);
    FUZZ_CHECK(record[0] == prefix && prefix <= lexiform::MaxPrefixLength);
    std::vector<std::uint8_t> code(record.begin() + 1, record.end());
    // Coding never lengthens a tail; an empty tail is one byte.
    FUZZ_CHECK(!code.empty() && code.size() <= (tailLength == 0 ? 1 : tailLength));
    for (std::size_t i = 0; i + 1 < code.size(); ++i) FUZZ_CHECK(code[i] < kFlag);
    FUZZ_CHECK(code.back() >= kFlag);
    code.back() = static_cast<std::uint8_t>(code.back() - kFlag);
    if (tailLength == 0) {
      FUZZ_CHECK(code.size() == 1 && code[0] == 0);
    } else {
      FUZZ_CHECK(Stands(code, tail, tailLength));
    }
    // The code is the one the rules give when read one byte at a time.
    std::uint8_t reference[lexiform::TailCodeRoom];
    int n = lexiform::CodeTailByteByByte(tail, static_cast<int>(tailLength), reference);
    FUZZ_CHECK(std::vector<std::uint8_t>(record.begin() + 1, record.end()) ==
               std::vector<std::uint8_t>(reference, reference + n));
  }
  FUZZ_CHECK(prevWord == curWord);

  // A block with room to spare, where the record is built in place, ends
  // up with the same bytes.
  std::vector<std::uint8_t> large(kRoomyBlock);
  auto* wide = reinterpret_cast<lexiform::FileBlock*>(large.data());
  FUZZ_CHECK(lexiform::BufOpen(kWideName, lexiform::ModeCreate | 1, wide, kRoomyBlock) == 0);
  prevWord.Assign(prevBytes, prevLength);
  FUZZ_CHECK(lexiform::EncodeWordRecord(curWord, static_cast<std::uint8_t>(curLength), prevWord,
                                        static_cast<std::uint8_t>(prevLength), wide,
                                        status) == result);
  FUZZ_CHECK(status == 0 && lexiform::BufClose(wide) == 0);
  FUZZ_CHECK(os.File("wide") == record);
  return 0;
}
