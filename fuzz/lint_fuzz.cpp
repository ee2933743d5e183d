// Fuzz target: lexiform-lint on arbitrary word-list bytes, in-process over
// the fake operating system, through the program's own run function. The
// check must end with exit status 0 (no problems) or 1 (problems) and an
// empty standard error; its report is finding lines, each naming a line of
// the list no later than the last, then the summary, whose problem line
// agrees with the exit status; the summary alone (--summary) is the same
// summary. Each input runs with the positions the fake publishes and with
// none: both runs must agree byte for byte. Inputs reach past the reader's
// 10,000-byte block with the maximum length of fuzz/lint.options. The
// input, cut into pieces much as the line reader cuts it, also goes to the
// compiler's view twice, taken the short way where a piece is plain and
// the long way always, and the order after the shared bytes is held
// against the whole comparison: both must agree.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dictionary/storable_word.h"
#include "fuzz/fuzz_check.h"
#include "programs/lint/compile_mirror.h"
#include "programs/lint/run_lint.h"
#include "wordlist/list_file.h"
#include "wordlist/word_order.h"
#include "tests/support/fake_os.h"
#include "tests/support/fake_process_io.h"

namespace {

const std::string kList = "list";

struct Run {
  int Exit;
  std::string Out;
  std::string Err;
};

Run Lint(const std::uint8_t* data, std::size_t size, bool published,
         std::vector<const char*> options) {
  lexiform::testing::FakeOs os;
  if (!published) os.PublishNoPositions();
  os.SetFile(kList, lexiform::testing::Bytes(data, data + size));
  lexiform::testing::FakeProcessIo io;
  std::vector<const char*> argv{"lexiform-lint"};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.push_back(kList.c_str());
  const int exit = lexiform::lint::RunLint(static_cast<int>(argv.size()), argv.data(), io);
  return {exit, io.Out, io.Err};
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    FUZZ_CHECK(end != std::string::npos);  // every line ends
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The number at the start of `text`, or -1.
long long LeadingNumber(const std::string& text) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0 || digits > 18) return -1;
  return std::stoll(text.substr(0, digits));
}

lexiform::WordBytes BytesOf(const lexiform::WordString& word) {
  return {word.Text(), word.Length()};
}

// The input in pieces that end at CR (a LF after it dropped) or after
// LineMax bytes, as the line reader's pieces do.
void HoldShortWayToLongWay(const std::uint8_t* data, std::size_t size) {
  lexiform::lint::CompileMirror shortWay;
  lexiform::lint::CompileMirror longWay;
  std::size_t at = 0;
  while (at < size) {
    std::size_t end = at;
    while (end < size && end - at < static_cast<std::size_t>(lexiform::LineMax) &&
           data[end] != '\r') {
      ++end;
    }
    lexiform::WordString piece;
    piece.Assign(data + at, end - at);
    at = end;
    if (at < size && data[at] == '\r') {
      ++at;
      if (at < size && data[at] == '\n') ++at;
    }
    const bool plain = lexiform::AllPlainWordBytes(piece);
    FUZZ_CHECK(plain == lexiform::AllPlainWordBytesByteByByte(piece.Text(), piece.Length()));
    const lexiform::lint::PieceOutcome fast = shortWay.Take(piece, plain);
    const lexiform::lint::PieceOutcome slow = longWay.Take(piece, false);
    FUZZ_CHECK(fast.Fate == slow.Fate && fast.Shared == slow.Shared &&
               fast.InvalidAt == slow.InvalidAt && fast.Counted == slow.Counted &&
               fast.NotReadBack.Fault == slow.NotReadBack.Fault &&
               fast.NotReadBack.At == slow.NotReadBack.At);
    if (slow.Fate != lexiform::LineFate::Word) continue;
    const int after = lexiform::CompareWordsAfterShared(BytesOf(longWay.Piece()),
                                                        BytesOf(longWay.Before()), slow.Shared);
    const int whole = lexiform::CompareWords(BytesOf(longWay.Piece()), BytesOf(longWay.Before()));
    FUZZ_CHECK((after < 0) == (whole < 0) && (after > 0) == (whole > 0));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Run run = Lint(data, size, true, {"--max-findings", "0"});
  FUZZ_CHECK(run.Exit == lexiform::lint::LintExitClean ||
             run.Exit == lexiform::lint::LintExitProblems);
  FUZZ_CHECK(run.Err.empty());
  const Run unpublished = Lint(data, size, false, {"--max-findings", "0"});
  FUZZ_CHECK(unpublished.Exit == run.Exit && unpublished.Out == run.Out &&
             unpublished.Err == run.Err);

  const std::string prefix = kList + ": ";
  const std::string numbered = kList + ":";
  const std::vector<std::string> lines = LinesOf(run.Out);
  std::size_t summary = 0;
  while (summary < lines.size() && lines[summary].rfind(prefix, 0) != 0) ++summary;
  FUZZ_CHECK(summary < lines.size());
  const long long total = LeadingNumber(lines[summary].substr(prefix.size()));
  FUZZ_CHECK(total >= 0);
  FUZZ_CHECK(lines[summary] == prefix + std::to_string(total) + " lines");
  for (std::size_t i = 0; i < summary; ++i) {
    FUZZ_CHECK(lines[i].rfind(numbered, 0) == 0);
    const long long line = LeadingNumber(lines[i].substr(numbered.size()));
    FUZZ_CHECK(line >= 1 && line <= total);
  }
  bool problems = false;
  bool clean = false;
  for (std::size_t i = summary; i < lines.size(); ++i) {
    FUZZ_CHECK(lines[i].rfind(prefix, 0) == 0);
    problems |= lines[i].rfind(prefix + "problems: ", 0) == 0;
    clean |= lines[i] == prefix + "no problems";
  }
  FUZZ_CHECK(problems != clean);
  FUZZ_CHECK(problems == (run.Exit == lexiform::lint::LintExitProblems));

  const Run summaryOnly = Lint(data, size, true, {"--summary"});
  FUZZ_CHECK(summaryOnly.Exit == run.Exit);
  std::string tail;
  for (std::size_t i = summary; i < lines.size(); ++i) tail += lines[i] + "\n";
  FUZZ_CHECK(summaryOnly.Out == tail);

  HoldShortWayToLongWay(data, size);
  return 0;
}
