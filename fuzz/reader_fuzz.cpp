// Fuzz target: lexiform-dump and lexiform-lookup, in-process over the fake
// operating system, on arbitrary dictionary bytes. Every run ends with a
// documented exit status and, on trouble, one message on standard error;
// nothing else is written there. Every form of the dump reads the same
// records; a file that --check passes also dumps cleanly, and in it a word
// found through the index is one the search of every record finds; every
// word the dump lists is found by that search; standard input and
// arguments give the same answers. The records read with every byte taken
// one at a time are the records read from whole buffers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "dictionary/reader/dictionary_file.h"
#include "programs/dump/run_dump.h"
#include "programs/lookup/run_lookup.h"
#include "tests/support/fake_os.h"
#include "tests/support/fake_process_io.h"
#include "tests/support/test_block.h"
#include "wordlist/word_blanks.h"

namespace {

const std::string kDictionary = "dict";
// Words looked up besides the ones the dump lists.
const char* const kProbes[] = {"a", "b", "ab", "a's", "1st", "zz", "\x82t\x82", "{b"};
constexpr std::size_t kProbeCount = sizeof kProbes / sizeof kProbes[0];
constexpr std::size_t kListedProbes = 12;

struct Run {
  int Exit = 0;
  std::string Out;
  std::string Err;
};

Run RunProgram(int (*program)(int, const char* const*, lexiform::ProcessIo&, lexiform::TextEncoding),
               std::vector<std::string> args, const std::string& input = "") {
  lexiform::testing::FakeProcessIo io;
  io.In = input;
  std::vector<const char*> argv = {"program"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  Run run;
  run.Exit = program(static_cast<int>(args.size() + 1), argv.data(), io,
                     lexiform::TextEncoding::Cp437);
  run.Out = std::move(io.Out);
  run.Err = std::move(io.Err);
  return run;
}

std::vector<std::string> Lines(const std::string& text, const std::string& end) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t next = text.find(end, at);
    FUZZ_CHECK(next != std::string::npos);
    out.push_back(text.substr(at, next - at));
    at = next + end.size();
  }
  return out;
}

// One line on standard error, in the form "program: dict: ...".
bool OneMessage(const std::string& err, const char* program) {
  std::string head = std::string(program) + ": " + kDictionary + ": ";
  return err.rfind(head, 0) == 0 && err.find('\n') == err.size() - 1;
}

// Every record from the first one and how the read ended, read through a
// block whose buffer holds `capacity` bytes: below MaxRecordBytes, every
// record is read byte by byte.
std::string StreamedRecords(std::uint16_t capacity) {
  lexiform::testing::TestBlock block(capacity);
  if (lexiform::testing::OpenBlock(block, kDictionary, 0) != 0) return "no file";
  std::string out;
  {
    lexiform::RecordStream stream(block.get());
    stream.Start(lexiform::FirstRecordOffset);
    lexiform::RecordStream::Step step;
    while ((step = stream.Next()) == lexiform::RecordStream::Step::Record) {
      const lexiform::DictionaryRecord& r = stream.Record();
      out += std::to_string(r.Offset) + " " + std::to_string(r.Length) + " " +
             std::to_string(r.CertainLead) + " " + std::to_string(r.Shared) + " " +
             std::to_string(r.LeadFromOneLetter) + " ";
      out.append(r.Word.View());
      out.append(reinterpret_cast<const char*>(stream.RecordBytes()), r.Length);
      out += "\n";
    }
    const lexiform::ReadOutcome& outcome = stream.Outcome();
    out += std::to_string(static_cast<int>(step)) + " " + std::to_string(outcome.Error) + " " +
           std::to_string(stream.Position()) + " " +
           (outcome.Damaged ? lexiform::DescribeProblem(outcome.Problem) : "");
  }
  lexiform::BufClose(block.get());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lexiform::testing::FakeOs os;
  os.SetFile(kDictionary, lexiform::testing::Bytes(data, data + size));

  const std::string byteByByte = StreamedRecords(1);
  FUZZ_CHECK(StreamedRecords(static_cast<std::uint16_t>(
                 lexiform::RecordStream::MaxRecordBytes + size % 64)) == byteByByte);
  FUZZ_CHECK(StreamedRecords(static_cast<std::uint16_t>(lexiform::DictionaryBlockSize -
                                                        lexiform::FileBlockHeaderSize)) ==
             byteByByte);

  Run words = RunProgram(lexiform::RunDump, {kDictionary});
  FUZZ_CHECK(words.Exit == 0 || words.Exit == 1);
  FUZZ_CHECK(words.Exit == 0 ? words.Err.empty() : OneMessage(words.Err, "lexiform-dump"));
  std::vector<std::string> listed = Lines(words.Out, "\r\n");

  Run utf8 = RunProgram(lexiform::RunDump, {"--utf8", kDictionary});
  Run records = RunProgram(lexiform::RunDump, {"--records", kDictionary});
  Run index = RunProgram(lexiform::RunDump, {"--index", kDictionary});
  Run check = RunProgram(lexiform::RunDump, {"--check", kDictionary});
  for (const Run* run : {&utf8, &records, &index, &check}) {
    FUZZ_CHECK(run->Exit == 0 || run->Exit == 1);
    FUZZ_CHECK(run->Exit == 0 ? run->Err.empty() : OneMessage(run->Err, "lexiform-dump"));
  }
  // The same records in every form, and the same verdict on them.
  FUZZ_CHECK(utf8.Exit == words.Exit && records.Exit == words.Exit && index.Exit == words.Exit);
  FUZZ_CHECK(utf8.Err == words.Err && records.Err == words.Err);
  FUZZ_CHECK(Lines(utf8.Out, "\n").size() == listed.size());
  FUZZ_CHECK(Lines(records.Out, "\n").size() == listed.size());
  if (words.Exit == 0) FUZZ_CHECK(Lines(index.Out, "\n").size() == 676);
  if (check.Exit == 0) FUZZ_CHECK(words.Exit == 0 && check.Out == "ok\n");

  // The listed words and some probes, through the index and by a scan,
  // as arguments and as standard input.
  std::vector<std::string> queries(kProbes, kProbes + kProbeCount);
  // Words as a user can give them: no NUL (arguments end there), no
  // capital (a lookup lowers it; tail codes 0x59 and 0x5A read as Y, Z)
  // and no white space at either end (lines of standard input are
  // trimmed).
  for (std::size_t i = 0; i < listed.size() && queries.size() < kProbeCount + kListedProbes; ++i) {
    // As an argument, "-" stands for standard input.
    if (listed[i] != "-" &&
        listed[i].find_first_of(std::string("\0ABCDEFGHIJKLMNOPQRSTUVWXYZ", 27)) ==
            std::string::npos &&
        lexiform::TrimWordBlanks(listed[i]) == listed[i]) {
      queries.push_back(listed[i]);
    }
  }
  std::vector<std::string> args = {"--encoding=cp437", kDictionary, "--"};
  std::string input;
  for (const std::string& q : queries) {
    args.push_back(q);
    input += q + "\n";
  }
  Run indexed = RunProgram(lexiform::RunLookup, args);
  std::vector<std::string> scanArgs = args;
  scanArgs.insert(scanArgs.begin(), "--scan");
  Run scanned = RunProgram(lexiform::RunLookup, scanArgs);
  Run batch = RunProgram(lexiform::RunLookup, {"--encoding=cp437", kDictionary}, input);
  for (const Run* run : {&indexed, &scanned, &batch}) {
    FUZZ_CHECK(run->Exit >= 0 && run->Exit <= 2);
    if (run->Exit == 2) {
      FUZZ_CHECK(OneMessage(run->Err, "lexiform-lookup") && run->Out.empty());
    } else {
      FUZZ_CHECK(run->Err.empty());
    }
  }
  FUZZ_CHECK(batch.Exit == indexed.Exit && batch.Out == indexed.Out);
  if (indexed.Exit != 2 && scanned.Exit != 2) {
    std::vector<std::string> byIndex = Lines(indexed.Out, "\n");
    std::vector<std::string> byScan = Lines(scanned.Out, "\n");
    FUZZ_CHECK(byIndex.size() == queries.size() && byScan.size() == queries.size());
    for (std::size_t i = 0; i < queries.size(); ++i) {
      bool foundByIndex = byIndex[i] == queries[i] + " found";
      bool foundByScan = byScan[i] == queries[i] + " found";
      FUZZ_CHECK(foundByIndex || byIndex[i] == queries[i] + " not found");
      // Rows are read from their entries; where --check says those are
      // where the compiler put them, they hold only the file's records.
      if (check.Exit == 0) FUZZ_CHECK(!foundByIndex || foundByScan);
      // A word the dump lists is in the dictionary.
      if (i >= kProbeCount && words.Exit == 0) FUZZ_CHECK(foundByScan);
    }
  }
  return 0;
}
