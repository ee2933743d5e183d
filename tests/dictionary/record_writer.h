// Test helper: runs the encoder and the index builder over a sequence of
// words, as the compiler does, into an in-memory dictionary file.
#pragma once

#include <string>
#include <vector>

#include "dictionary/writer/pair_index.h"
#include "dictionary/writer/word_record.h"
#include "tests/support/fake_os.h"
#include "tests/support/test_block.h"

namespace lexiform::testing {

struct CompiledWords {
  Bytes File;
  IndexBuilder Builder;
  std::vector<RecordResult> Results;
};

// `words` are given as the compiler would accept them: lower-cased,
// 1 to 30 bytes, each different from the one before.
inline CompiledWords CompileWords(const std::vector<std::string>& words) {
  FakeOs os;
  TestBlock out(9980);
  CompiledWords result;
  IndexInit(result.Builder);
  if (OpenBlock(out, "dict", 5) != 0) return result;
  BufWrite(out.get(), result.Builder.Index.Bytes.data(), PairIndexSize, 0);
  WordString prev;
  prev.Assign("a");
  IndexWord(result.Builder, prev, out.get());
  std::uint8_t seed = SeedRecord;
  BufWrite(out.get(), &seed, 1, 0);
  for (const std::string& text : words) {
    WordString word;
    word.Assign(text);
    IndexWord(result.Builder, word, out.get());
    Status status = 0;
    result.Results.push_back(EncodeWordRecord(word, word.Length(), prev,
                                              prev.Length(), out.get(), status));
    if (result.Results.back() == RecordResult::InvalidCharacter) break;
  }
  IndexFinish(result.Builder);
  BufSeek(out.get(), 0, 0, 0);
  BufWrite(out.get(), result.Builder.Index.Bytes.data(), PairIndexSize, 0);
  BufClose(out.get());
  result.File = os.File("dict");
  return result;
}

}  // namespace lexiform::testing
