// lexiform-prepare as a program on real files: what the file system can
// do to it (OUTPUT = INPUT, an unreadable list, a full disk, an existing
// OUTPUT's permissions), the standard streams, and whole Debian word lists
// taken from the user's form to a dictionary in which the index finds
// every word.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dictionary/reader/dictionary_file.h"
#include "tests/e2e/run_binary.h"
#include "wordlist/code_page.h"
#include "buffile/file_name.h"

namespace lexiform::testing {
namespace {

// Runs the built programs as child processes on files in a temporary folder and checks the exit
// status, the text on the standard streams and the bytes left on disk. The tests before the Debian
// section each try one way of calling lexiform-prepare. The parameterized test then takes one
// installed word list through prepare, compile, lint, lookup, dump and a second compile. Its steps
// depend on their order, since later programs read files that earlier ones wrote, so a step whose
// file is needed is checked with ASSERT. The words expected there are worked out from the original
// list by Cp437Word, apart from the program.
const std::string kPrepare = LEXIFORM_PREPARE_BINARY;
const std::string kLint = LEXIFORM_LINT_BINARY;
const std::string kLookup = LEXIFORM_LOOKUP_BINARY;
const std::string kDump = LEXIFORM_DUMP_BINARY;

// The one-letter words a to z, CR LF after each, around `words` in row `row`.
std::string Prepared(const std::vector<std::string>& rowA) {
  // The bare letter comes before longer words with the same start, so rowA goes between "a" and
  // "b": {"ant"} gives a, ant, b and so on to z, 27 lines. Nothing is sorted or lowered here; the
  // caller passes the words as they must appear.
  std::string out = "a\r\n";
  for (const std::string& word : rowA) out += word + "\r\n";
  for (char c = 'b'; c <= 'z'; ++c) out += std::string(1, c) + "\r\n";
  return out;
}

// The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type. A
// failed stat gives 0, which cannot equal the 0640 a caller expects, so a file that is gone fails
// the comparison.
std::uint32_t Permissions(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The README's first command prepares the UTF-8 sample and compiles the
// result; the list it gives is the shipped code page 437 sample.
TEST(PrepareBinary, TheUtf8SampleGivesTheShippedList) {
  TempDir dir;
  const std::string source = LEXIFORM_SOURCE_DIR;
  BinaryRun run = RunBinary(kPrepare, {source + "/samples/words-utf8.txt", dir.Path("words.txt")});
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(ReadFile(dir.Path("words.txt")), ReadFile(source + "/samples/words.txt"));
}

// Tries three spellings of one file: the path itself, the path through "./" and a hard link.
// Comparing the names as text would catch just the first.
TEST(PrepareBinary, OutputThatIsTheInputIsRefused) {
  TempDir dir;
  const std::string list = dir.Path("list.txt");
  WriteFile(list, "Ant\n");
  ASSERT_EQ(::link(list.c_str(), dir.Path("other-name.txt").c_str()), 0);
  for (const std::string& output : {list, dir.Path("./list.txt"), dir.Path("other-name.txt")}) {
    BinaryRun run = RunBinary(kPrepare, {list, output});
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_EQ(run.Err, "lexiform-prepare: " + output +
                           ": is the input list; give the prepared list another name\n");
    // Checked after every run, because opening OUTPUT for writing before comparing the files would
    // already have emptied the list.
    EXPECT_EQ(ReadFile(list), "Ant\n");
  }
  // With "-" as INPUT there is no input file that OUTPUT could be, so another rule has to protect
  // the list: an existing file that is no prepared list is replaced only with --force.
  BinaryOptions piped;
  piped.Stdin = "Ant\n";
  BinaryRun fromStdin = RunBinary(kPrepare, {"-", list}, piped);
  EXPECT_EQ(fromStdin.ExitStatus, 2) << "the list is no prepared list";
  EXPECT_EQ(fromStdin.Err, "lexiform-prepare: " + list +
                               ": exists and is not a prepared list; give the prepared list "
                               "another name, or --force to replace it\n");
  fromStdin = RunBinary(kPrepare, {"--force", "-", list}, piped);
  EXPECT_EQ(fromStdin.ExitStatus, 0) << "standard input is a pipe here, not the list";
}

TEST(PrepareBinary, UnreadableInputLeavesOutputAsItWas) {
  TempDir dir;
  const std::string output = dir.Path("out.txt");
  // The old OUTPUT has to pass for a prepared list, as "old\r\n" does and "Ant\n" in the test
  // above does not. Otherwise the refusal to replace it could hide the read error wanted here.
  WriteFile(output, "old\r\n");
  struct Case {
    std::string Input;
    const char* Reason;
  };
  // On Linux these fail at different moments: a missing file cannot be opened, while a directory
  // opens for reading and fails at the first read.
  for (const Case& c : {Case{dir.Path("missing.txt"), "No such file or directory"},
                        Case{dir.Dir(), "Is a directory"}}) {
    BinaryRun run = RunBinary(kPrepare, {c.Input, output});
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_EQ(run.Err, "lexiform-prepare: " + c.Input + ": " + c.Reason + "\n");
    EXPECT_EQ(ReadFile(output), "old\r\n");
  }
  WriteFile(dir.Path("bad.txt"), "ant\ncaf\xE9\n");
  BinaryRun bad = RunBinary(kPrepare, {dir.Path("bad.txt"), output});
  EXPECT_EQ(bad.ExitStatus, 2);
  EXPECT_NE(bad.Err.find("line 2: not valid UTF-8"), std::string::npos) << bad.Err;
  EXPECT_EQ(ReadFile(output), "old\r\n");
  EXPECT_EQ(dir.Files().size(), 2u) << "nothing left behind";
}

TEST(PrepareBinary, FullDiskIsAnError) {
  TempDir dir;
  WriteFile(dir.Path("in.txt"), "ant\n");
  // Linux fails every write to /dev/full with ENOSPC, which gives a full disk without filling one.
  // As a named OUTPUT it appears in the message; as standard output, below, the message says
  // "write error".
  BinaryRun file = RunBinary(kPrepare, {dir.Path("in.txt"), "/dev/full"});
  EXPECT_EQ(file.ExitStatus, 2);
  EXPECT_EQ(file.Err, "lexiform-prepare: /dev/full: No space left on device\n");
  BinaryOptions full;
  full.StdoutPath = "/dev/full";
  BinaryRun out = RunBinary(kPrepare, {dir.Path("in.txt"), "-"}, full);
  EXPECT_EQ(out.ExitStatus, 2);
  EXPECT_EQ(out.Err, "lexiform-prepare: write error: No space left on device\n");
  // A device is written, never replaced.
  struct stat info;
  ASSERT_EQ(::stat("/dev/full", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST(PrepareBinary, ReplacedOutputKeepsItsPermissions) {
  TempDir dir;
  WriteFile(dir.Path("in.txt"), "ant\n");
  WriteFile(dir.Path("out.txt"), "old\r\n");
  // A new file under the common umask 022 would get 0644, so 0640 shows that the mode was carried
  // over from the replaced file.
  ASSERT_EQ(::chmod(dir.Path("out.txt").c_str(), 0640), 0);
  BinaryRun run = RunBinary(kPrepare, {"--quiet", dir.Path("in.txt"), dir.Path("out.txt")});
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(ReadFile(dir.Path("out.txt")), Prepared({"ant"}));
  EXPECT_EQ(Permissions(dir.Path("out.txt")), 0640u);
  EXPECT_EQ(dir.Files().size(), 2u) << "nothing left behind";
}

TEST(PrepareBinary, StandardInputToStandardOutput) {
  BinaryOptions piped;
  // The last line has no line end and still counts as a line. "Ant" is lowered and "ant" repeats
  // it, so 2 lines give one word and, with the 26 letters, 27 words.
  piped.Stdin = "Ant\r\nant";
  BinaryRun run = RunBinary(kPrepare, {"-", "-"}, piped);
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(run.Out, Prepared({"ant"}));
  EXPECT_NE(run.Err.find("lexiform-prepare: standard input: 2 lines read, 27 words written to "
                         "standard output"),
            std::string::npos)
      << run.Err;
}

// As the compiler refuses it: the positions of such a list do not fit.
TEST(PrepareBinary, AListOf4GiBIsRefusedAtOnce) {
  TempDir dir;
  const std::string list = dir.Path("huge.txt");
  WriteFile(list, "");
  // Extending the file with truncate leaves a hole, so a file system that supports holes stores
  // almost nothing. 4LL << 30 is 4,294,967,296, one more than 32 bits can hold; the LL keeps the
  // shift from overflowing an int.
  ASSERT_EQ(::truncate(list.c_str(), 4LL << 30), 0);
  BinaryRun run = RunBinary(kPrepare, {list, dir.Path("out.txt")});
  EXPECT_EQ(run.ExitStatus, 2);
  EXPECT_EQ(run.Err, "lexiform-prepare: " + list + ": a word list of 4 GiB or more cannot be read\n");
  // No value means that the file does not exist: the refusal must come before OUTPUT is created.
  EXPECT_FALSE(ReadFile(dir.Path("out.txt")).has_value());
}

TEST(PrepareBinary, HelpAndVersion) {
  BinaryRun help = RunBinary(kPrepare, {"--help"});
  EXPECT_EQ(help.ExitStatus, 0);
  // rfind with position 0 can match only at the very start, so a result of 0 means that the text
  // begins with this line.
  EXPECT_EQ(help.Out.rfind("Usage: lexiform-prepare [OPTION]... INPUT OUTPUT\n", 0), 0u);
  BinaryRun version = RunBinary(kPrepare, {"--version"});
  EXPECT_EQ(version.ExitStatus, 0);
  EXPECT_EQ(version.Out.rfind("lexiform-prepare (LEXIFORM) ", 0), 0u);
}

// --- Debian's word lists --------------------------------------------------

struct DebianList {
  const char* Package;
  const char* Path;
};

// Each row becomes a test of its own. The package names must stay distinct once their hyphens are
// removed, because they name the tests.
const DebianList kDebianLists[] = {
    {"wamerican", "/usr/share/dict/american-english"},
    {"wamerican-insane", "/usr/share/dict/american-english-insane"},
    {"wfrench", "/usr/share/dict/french"},
    {"wngerman", "/usr/share/dict/ngerman"},
    {"wspanish", "/usr/share/dict/spanish"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DebianList. Without it a failing test would print the parameter as raw bytes.
void PrintTo(const DebianList& list, std::ostream* out) { *out << list.Package; }

// A last line without `end` is still taken, and text that finishes with `end` gives no empty line
// after it: "a\r\nb" and "a\r\nb\r\n" both give a and b. Empty lines in between are kept. `end`
// must not be empty, or `at` would never advance.
std::vector<std::string> SplitLines(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t next = text.find(end, at);
    if (next == std::string::npos) next = text.size();
    lines.push_back(text.substr(at, next - at));
    at = next + end.size();
  }
  return lines;
}

// The line in code page 437, A to Z lowered, white space trimmed; nothing
// when a character has no byte there.
std::optional<std::string> Cp437Word(const std::string& line) {
  std::string out;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(line.data());
  for (std::size_t i = 0; i < line.size();) {
    char32_t c = 0;
    int n = DecodeUtf8(bytes + i, line.size() - i, c);
    if (n == 0) return std::nullopt;
    std::optional<std::uint8_t> b = UnicodeToCp437(c);
    if (!b) return std::nullopt;
    // Only ASCII capitals are lowered, by adding 32; an accented capital such as 0x90 (É) stays,
    // as the program keeps it.
    out += static_cast<char>(*b >= 'A' && *b <= 'Z' ? *b + ('a' - 'A') : *b);
    i += static_cast<std::size_t>(n);
  }
  const std::string blank = " \t\v\f";
  // For a line of white space alone the first erase gets npos and empties the string. The second
  // then finds nothing, and npos + 1 wraps to 0, so it erases from 0 of an empty string and the
  // result is empty.
  out.erase(0, out.find_first_not_of(blank));
  out.erase(out.find_last_not_of(blank) + 1);
  return out;
}

bool HasUnstorableByte(const std::string& word) {
  for (char c : word) {
    // The cast matters where char is signed: 0xE1 (ß) would be negative and never reach 0xA9.
    if (static_cast<std::uint8_t>(c) >= 0xA9) return true;
  }
  return false;
}

class DebianListTest : public ::testing::TestWithParam<DebianList> {};

TEST_P(DebianListTest, GivesADictionaryInWhichTheIndexFindsEveryWord) {
  {
    const DebianList& list = GetParam();
    std::optional<std::string> input = ReadFile(list.Path);
    if (!input) {
      GTEST_SKIP() << list.Package << " is not installed: " << list.Path
                   << " is missing (.ci/install-deps installs it)";
    }
    TempDir dir;
    const std::string prepared = dir.Path("list.txt");
    const std::string dictionary = dir.Path("list.dic");
    BinaryRun prepare = RunBinary(kPrepare, {list.Path, prepared});
    ASSERT_EQ(prepare.ExitStatus, 0) << prepare.Err;
    BinaryRun compile = RunBinary(LexiformBinary(), {prepared, dictionary});
    ASSERT_EQ(compile.ExitStatus, 0) << compile.Out;
    BinaryRun lint = RunBinary(kLint, {prepared});
    EXPECT_EQ(lint.ExitStatus, 0) << lint.Out.substr(0, 2000);

    // What must be there, and what may be.
    std::set<std::string> must;
    std::set<std::string> may;
    for (const std::string& line : SplitLines(*input, "\n")) {
      std::optional<std::string> word = Cp437Word(line);
      // Such lines enter neither set, so a written word that comes only from them counts as
      // foreign. The limit is on code page bytes: thirty é are 60 bytes in UTF-8 but 30 here, and
      // stay.
      if (!word || word->empty() || word->size() > 30) continue;
      may.insert(*word);
      // A word with a byte from 0xA9 up may be dropped, depending on the word before it, so it is
      // allowed in the output but not demanded.
      if (!HasUnstorableByte(*word)) must.insert(*word);
    }
    for (char c = 'a'; c <= 'z'; ++c) may.insert(std::string(1, c));
    std::optional<std::string> output = ReadFile(prepared);
    ASSERT_TRUE(output);
    std::vector<std::string> words = SplitLines(*output, "\r\n");
    const std::set<std::string> written(words.begin(), words.end());
    EXPECT_EQ(written.size(), words.size()) << "each word once";
    std::size_t missing = 0;
    // Counting gives one failure with a number, where a check for each word could print many
    // thousands.
    for (const std::string& word : must) missing += written.count(word) == 0 ? 1 : 0;
    EXPECT_EQ(missing, 0u);
    std::size_t foreign = 0;
    for (const std::string& word : written) foreign += may.count(word) == 0 ? 1 : 0;
    EXPECT_EQ(foreign, 0u);

    // One record a line (the seed "a" first, which the list's "a"
    // repeats), and every word found through the index by lexiform-lookup.
    DictionaryFile file;
    std::vector<std::uint8_t> name = FileNameString(dictionary);
    ASSERT_TRUE(file.Open(name.data()).Ok());
    RecordStream stream(file.Block());
    ASSERT_EQ(stream.Start(FirstRecordOffset, true), 0);
    std::size_t records = 0;
    while (stream.Next() == RecordStream::Step::Record) ++records;
    // The loop stops at anything that is not a record, an error included; the outcome tells a
    // proper end from a damaged stream.
    ASSERT_TRUE(stream.Outcome().Ok());
    EXPECT_EQ(records, words.size());
    BinaryOptions batch;
    // The prepared list itself is the query, one word a line in code page 437, hence the encoding
    // option. Output means words that were not found, cut to 2000 bytes to keep a failure
    // readable.
    batch.Stdin = *output;
    BinaryRun lookup = RunBinary(kLookup, {"-q", "--encoding=cp437", dictionary}, batch);
    EXPECT_EQ(lookup.ExitStatus, 0) << lookup.Err;
    EXPECT_EQ(lookup.Out.substr(0, 2000), "") << "words not found through the index";

    // The dump of a dictionary the compiler wrote compiles to the same
    // bytes: a digit and the accented letter that share its code are one
    // record either way.
    BinaryOptions toFile;
    toFile.StdoutPath = dir.Path("dump.txt");
    BinaryRun dump = RunBinary(kDump, {dictionary}, toFile);
    ASSERT_EQ(dump.ExitStatus, 0) << dump.Err;
    BinaryRun recompile = RunBinary(LexiformBinary(), {dir.Path("dump.txt"), dir.Path("again.dic")});
    ASSERT_EQ(recompile.ExitStatus, 0) << recompile.Out;
    EXPECT_EQ(ReadFile(dir.Path("again.dic")), ReadFile(dictionary)) << "dump, then compile";

    // The prepared list is prepared into itself.
    BinaryRun again = RunBinary(kPrepare, {"--from=cp437", prepared, dir.Path("again.txt")});
    EXPECT_EQ(again.ExitStatus, 0);
    // Accented letters in the prepared list are single bytes, so reading it back needs
    // --from=cp437; as UTF-8 they would be invalid.
    EXPECT_EQ(ReadFile(dir.Path("again.txt")), output);
    std::printf("%s: %zu lines, %zu words written; %s", list.Package,
                SplitLines(*input, "\n").size(), words.size(), prepare.Err.c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(PrepareBinary, DebianListTest, ::testing::ValuesIn(kDebianLists),
                         [](const ::testing::TestParamInfo<DebianList>& param) {
                           std::string name = param.param.Package;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "wamerican-insane" becomes "wamericaninsane".
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace lexiform::testing
