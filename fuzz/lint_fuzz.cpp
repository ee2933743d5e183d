// Fuzz target: lexiform-lint on arbitrary word-list bytes, in-process over
// the fake operating system, through the program's own run function. The
// check must end with exit status 0 (no problems) or 1 (problems) and an
// empty standard error; its report is finding lines, each naming a line of
// the list no later than the last, then the summary, whose problem line
// agrees with the exit status; the summary alone (--summary) is the same
// summary. Each input runs with the positions the fake publishes and with
// none: both runs must agree byte for byte. Inputs reach past the reader's
// 10,000-byte block with the maximum length of fuzz/lint.options.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "programs/lint/run_lint.h"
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
  return 0;
}
