// Fuzz target: the whole compile, in-process over the fake operating
// system, on arbitrary word-list bytes. The run must end with exit status
// 0 or 1 and nothing else. After exit status 0 the console is the banner,
// the progress displays and the closing count, and the dictionary is
// sound: a walk of its own finds the 2704-byte header, a record stream
// that parses from the seed record to the last byte, as many counted
// records as the closing line says, and an index whose entries are record
// starts, fill whole rows from row a on and never go backwards. Each input
// runs twice, with the positions the fake publishes (the path production
// takes) and with none (every position asked for): both runs must agree
// byte for byte. Inputs reach past the driver's 9980-byte buffers with the
// maximum length of fuzz/compile.options.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "dictionary/writer/word_record.h"
#include "driver/console.h"
#include "fuzz/fuzz_check.h"
#include "tests/e2e/console_text.h"
#include "tests/support/compiler_run.h"
#include "tests/support/fake_os.h"

namespace {

using lexiform::testing::Bytes;

const std::string kList = "list";
const std::string kDictionary = "dict";
constexpr std::size_t kHeader = 2704;
constexpr int kLetters = 26;
constexpr std::size_t kEntryBytes = 4;
constexpr std::uint8_t kSeed = 0xE1;
constexpr std::uint8_t kFlag = 0x80;
constexpr std::uint8_t kPlural = 0x21;
constexpr std::uint8_t kLongestPrefix = 29;
constexpr std::size_t kLongestTail = 30;

struct Walk {
  std::set<std::uint32_t> starts;
  int counted = 0;
};

// Parses the record stream; every record must end inside the file.
Walk WalkRecords(const Bytes& file) {
  Walk walk;
  FUZZ_CHECK(file.size() > kHeader);
  FUZZ_CHECK(file[kHeader] == kSeed);
  std::size_t at = kHeader;
  while (at < file.size()) {
    walk.starts.insert(static_cast<std::uint32_t>(at));
    std::uint8_t first = file[at++];
    if (first >= kFlag) continue;  // single letter
    ++walk.counted;
    if (first == kPlural) continue;
    FUZZ_CHECK(first <= kLongestPrefix);
    std::size_t tail = 0;
    for (;;) {
      FUZZ_CHECK(at < file.size());
      ++tail;
      if (file[at++] >= kFlag) break;
    }
    FUZZ_CHECK(tail <= kLongestTail);
  }
  return walk;
}

std::uint32_t Entry(const Bytes& file, int row, int column) {
  std::size_t at = (static_cast<std::size_t>(row) * kLetters + column) * kEntryBytes;
  return static_cast<std::uint32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 |
                                    file[at + 3] << 24);
}

void CheckIndex(const Bytes& file, const Walk& walk) {
  FUZZ_CHECK(Entry(file, 0, 0) == kHeader);
  bool opened = true;
  std::uint32_t last = 0;
  for (int row = 0; row < kLetters; ++row) {
    // Rows open in order: once one is missing, so are all after it.
    opened = opened && Entry(file, row, 0) != 0;
    if (opened) FUZZ_CHECK(file[Entry(file, row, 0)] >= kFlag);
    for (int column = 0; column < kLetters; ++column) {
      std::uint32_t entry = Entry(file, row, column);
      if (!opened) {
        FUZZ_CHECK(entry == 0);
        continue;
      }
      FUZZ_CHECK(walk.starts.count(entry) == 1);
      FUZZ_CHECK(entry >= last);
      last = entry;
    }
  }
}

bool EndsWithInvalidCharacter(const std::string& out) {
  std::string head = lexiform::InvalidCharacterMessage;
  std::size_t start = out.rfind(head);
  if (start == std::string::npos) return false;
  std::string number = out.substr(start + head.size());
  if (number.size() < 3 || number.substr(number.size() - 2) != "\r\n") return false;
  number.resize(number.size() - 2);
  return number.find_first_not_of("0123456789") == std::string::npos && number[0] != '0';
}

// Standard error holds nothing but the notes on a list the compiler sees
// few words in, each earned by the bytes it names: LF line ends, NUL bytes.
bool OnlyHintsTheListEarns(const std::string& err, const Bytes& list) {
  const std::string head = "lexiform: " + kList + ": ";
  const bool hasLineFeed = std::find(list.begin(), list.end(), '\n') != list.end();
  const bool hasNul = std::find(list.begin(), list.end(), '\0') != list.end();
  std::size_t at = 0;
  while (at < err.size()) {
    const std::size_t end = err.find('\n', at);
    if (end == std::string::npos) return false;
    const std::string line = err.substr(at, end - at);
    if (line.rfind(head, 0) != 0) return false;
    const std::string note = line.substr(head.size());
    const bool lineFeedNote = note.rfind("lines end in LF alone", 0) == 0;
    const bool nulNote = note.rfind("the list holds NUL bytes", 0) == 0;
    if (!(lineFeedNote && hasLineFeed) && !(nulNote && hasNul)) return false;
    at = end + 1;
  }
  return true;
}

}  // namespace

namespace {

struct Result {
  int exitStatus = -1;
  std::string out;
  std::string err;
  Bytes dictionary;
};

Result CompileOnce(const Bytes& list, bool published) {
  lexiform::testing::FakeOs os;
  if (!published) os.PublishNoPositions();
  os.SetFile(kList, list);
  lexiform::testing::FakeProcessIo io;
  Result result;
  result.exitStatus = lexiform::testing::RunCompiler(io, {kList, kDictionary});
  FUZZ_CHECK(os.File(kList) == list);
  result.out = io.Out;
  result.err = io.Err;
  if (os.Exists(kDictionary)) result.dictionary = os.File(kDictionary);
  // A failed run leaves nothing; a completed one the dictionary alone.
  FUZZ_CHECK(os.Names().size() == (result.exitStatus == lexiform::ExitSuccess ? 2u : 1u));
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes list(data, data + size);
  const Result result = CompileOnce(list, true);
  const Result asked = CompileOnce(list, false);
  FUZZ_CHECK(asked.exitStatus == result.exitStatus && asked.out == result.out &&
             asked.err == result.err && asked.dictionary == result.dictionary);
  FUZZ_CHECK(result.exitStatus == lexiform::ExitSuccess ||
             result.exitStatus == lexiform::ExitFatal);
  FUZZ_CHECK(OnlyHintsTheListEarns(result.err, list));
  if (result.exitStatus == lexiform::ExitFatal) {
    // Without a failing file, only a byte that cannot be stored stops a run.
    FUZZ_CHECK(EndsWithInvalidCharacter(result.out));
    return 0;
  }
  const Bytes& dictionary = result.dictionary;
  Walk walk = WalkRecords(dictionary);
  CheckIndex(dictionary, walk);
  FUZZ_CHECK(result.out == lexiform::testing::CompletedConsole(walk.counted));
  return 0;
}
