// lexiform-spell run as users and editors run it, on dictionaries the real
// compiler wrote: its modes on a table of texts, the ispell pipe protocol,
// the personal word list, and its refusals.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/programs/program_runs.h"

namespace lexiform {
namespace {

using testing::BinaryOptions;
using testing::BinaryRun;
using testing::RunBinary;
using testing::TempDir;
using testing::WriteFile;

constexpr char kBanner[] = "@(#) International Ispell Version 3.1.20 (but really LEXIFORM ";

// GoogleTest builds a new fixture for each test, so a personal list or output left by one test is
// not seen by the next.
class SpellTest : public ::testing::Test {
 protected:
  // The words chosen here decide the suggestions, their order and their counts in the expected
  // answers below, so adding a word can change them. The literal for 0x82 is split before "cole"
  // because a hex escape takes in the hex digits after it, and c is one.
  void SetUp() override {
    // Code page 437: 0x82 é.
    WriteFile(dir_.Path("list.txt"),
              testing::ListText({"and", "by", "caf\x82", "cat", "don't", "\x82" "cole", "hello", "help",
                                 "in", "it", "known", "law", "line", "mat", "mother", "on", "sat", "see",
                                 "the", "was", "well", "words"}));
    // A failed compile throws, so the test fails here and not later on a missing dictionary.
    testing::CompileList(dir_.Path("list.txt"), Dictionary());
  }
  std::string Dictionary() const { return dir_.Path("words.dic"); }
  // Standard output goes to a file: the input is written whole before any
  // output is read, and the pipe answers as it reads.
  BinaryRun Spell(std::vector<std::string> args, const std::string& input = {}) {
    BinaryOptions options;
    options.Stdin = input;
    options.StdoutPath = dir_.Path("out");
    BinaryRun run = RunBinary(LEXIFORM_SPELL_BINARY, args, options);
    run.Out = testing::ReadFile(dir_.Path("out")).value_or("");
    // The file is removed after reading so that a run that writes nothing cannot show the last
    // run's output, and so that PipeCommands can count the files left in the directory.
    std::remove(dir_.Path("out").c_str());
    return run;
  }
  BinaryRun SpellWithEnvironment(std::vector<std::string> settings, const std::vector<std::string>& args,
                                 const std::string& input = {}) {
    // env reads its own arguments first, either NAME=value or -u NAME, then the program to run,
    // then that program's arguments. The settings must therefore stand before the binary's path.
    settings.push_back(LEXIFORM_SPELL_BINARY);
    settings.insert(settings.end(), args.begin(), args.end());
    BinaryOptions options;
    options.Stdin = input;
    options.StdoutPath = dir_.Path("out");
    BinaryRun run = RunBinary("/usr/bin/env", settings, options);
    run.Out = testing::ReadFile(dir_.Path("out")).value_or("");
    std::remove(dir_.Path("out").c_str());
    return run;
  }
  // The pipe's answers after its banner line.
  std::string Pipe(const std::string& input, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"-a", "-d", Dictionary()};
    args.insert(args.end(), more.begin(), more.end());
    BinaryRun run = Spell(args, input);
    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    // Only the start of the banner is compared, since the text after it is not fixed here. These
    // checks do not stop the test, and the output is printed when they fail.
    EXPECT_EQ(run.Out.rfind(kBanner, 0), 0u) << run.Out;
    const std::size_t end = run.Out.find('\n');
    return end == std::string::npos ? run.Out : run.Out.substr(end + 1);
  }

  TempDir dir_;
};

// In the pipe's answers * is a word accepted, # one without suggestions and & one with them,
// followed by their count and the word's offset; an empty line closes the answers to an input
// line. Offsets start at 0 and count characters, not bytes: cafe in the accented case is at 29,
// though the three é or É before "Ecole" and the one in café take two bytes each.
struct TextCase {
  const char* Name;
  std::string Text;
  std::string List;  // what -l prints
  std::string Pipe;  // what -a answers after the banner
};

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A word with a digit, a URL or a mail address gets no answer at all, not even *, so the digits
// case gives a single * for cat. A hyphenated word is answered as a whole: wel-known is at 25,
// after 11 and 14 characters. A last line without a line end still gets its closing empty line.
// The & answers assume at most two suggestions; the long line and the line ends assume none.
const std::vector<TextCase>& TextCases() {
  static const std::vector<TextCase> cases = {
      {"plain", "The cat sat on teh mat.\n", "teh\n", "*\n*\n*\n*\n& teh 2 15: the, see\n*\n\n"},
      {"apostrophes", "don't dont don\u2019t\n", "dont\n", "*\n& dont 2 6: don't, on\n*\n\n"},
      {"hyphens", "well-known mother-in-law wel-known\n", "wel-known\n", "*\n*\n# wel-known 25\n\n"},
      {"capitals", "Hello HELLO hELLO Helo\n", "Helo\n", "*\n*\n*\n& Helo 2 18: Hello, Help\n\n"},
      {"accented letters", "\u00c9cole \u00e9cole \u00c9COLE Ecole caf\u00e9 cafe\n", "Ecole\ncafe\n",
       "*\n*\n*\n& Ecole 1 18: \u00c9cole\n*\n& cafe 2 29: caf\u00e9, cat\n\n"},
      {"letters code page 437 lacks", "sm\u00f8rbr\u00f8d cat\n", "sm\u00f8rbr\u00f8d\n",
       "# sm\u00f8rbr\u00f8d 0\n*\n\n"},
      {"digits", "mp3 2nd 42 teh2 cat\n", "", "*\n\n"},
      {"urls and addresses", "see http://teh.org and teh@cat.org\n", "", "*\n*\n\n"},
      {"empty lines", "\n\n\nteh\n\n", "teh\n", "\n\n\n& teh 2 0: the, see\n\n\n"},
      {"line ends", "teh\r\ncat\r\nno end", "teh\nno\nend\n", "# teh 0\n\n*\n\n# no 0\n# end 3\n\n"},
      {"invalid utf-8", "\xff" "teh\xc3(cat\xe2\x82\n", "teh\n", "& teh 2 1: the, see\n*\n\n"},
      {"a line longer than any buffer", Repeat("cat ", 40000) + "teh " + Repeat("cat ", 40000) + "\n", "teh\n",
       Repeat("*\n", 40000) + "# teh 160000\n" + Repeat("*\n", 40000) + "\n"},
  };
  return cases;
}

TEST_F(SpellTest, ListModeOnTexts) {
  for (const TextCase& c : TextCases()) {
    BinaryRun run = Spell({"-l", "-d", Dictionary()}, c.Text);
    EXPECT_EQ(run.Out, c.List) << c.Name;
    // The status tells whether a misspelling was found: 1 if the list has a word, 0 if it is
    // empty. Invalid UTF-8 alone changes neither the status nor standard error.
    EXPECT_EQ(run.ExitStatus, c.List.empty() ? 0 : 1) << c.Name;
    EXPECT_EQ(run.Err, "") << c.Name;
  }
}

TEST_F(SpellTest, PipeModeOnTexts) {
  for (const TextCase& c : TextCases()) {
    // Editors send each line after ^, so that no line is taken as a command;
    // offsets then count the ^.
    std::string escaped;
    std::string answers;
    // The two cases left out expect # for teh, which has suggestions in this dictionary, so they
    // need a limit of 0 and run in the next test.
    if (std::string(c.Name) != "a line longer than any buffer" && std::string(c.Name) != "line ends") {
      EXPECT_EQ(Pipe(c.Text, {"--max-suggestions=2"}), c.Pipe) << c.Name;
    }
  }
  // The ^ is counted, so teh is at 1 and not 0. In the second line it keeps *cat from adding a
  // word: cat is checked and answered with *.
  EXPECT_EQ(Pipe("^teh cat\n^*cat\n", {"--max-suggestions=2"}), "& teh 2 1: the, see\n*\n\n*\n\n");
  EXPECT_EQ(Pipe("helo\n"), "& helo 3 0: hello, help, well\n\n");
}

TEST_F(SpellTest, PipeModeOnALongLineAndLineEnds) {
  for (const TextCase& c : TextCases()) {
    if (std::string(c.Name) == "a line longer than any buffer" || std::string(c.Name) == "line ends") {
      // With a limit of 0 a misspelled word is answered with # even where suggestions exist. The
      // long line puts teh at 160000, after 40000 times four characters.
      EXPECT_EQ(Pipe(c.Text, {"--max-suggestions=0"}), c.Pipe) << c.Name;
    }
  }
}

TEST_F(SpellTest, PipeCommands) {
  const std::string personal = dir_.Path("personal-words");
  // The file does not exist yet, which a first run must accept. Commands print nothing, not even
  // an empty line, so the answers to the first text are followed directly by four * for its last
  // line.
  const std::vector<std::string> withList = {"-p", personal};
  // @ accepts for the session, * adds to the personal list, & adds it
  // lower-cased; ! and % switch terse mode; + - ~ are taken and ignored.
  EXPECT_EQ(Pipe("zorblat quux\n@zorblat\n*Quux\n&FROB\nzorblat quux Quux frob\n", withList),
            "# zorblat 0\n# quux 8\n\n*\n*\n*\n*\n\n");
  EXPECT_FALSE(testing::ReadFile(personal).has_value());  // nothing saved without #
  // Terse mode leaves out the * lines but keeps # and the closing empty line, so cat goes
  // unanswered until % brings the * back.
  EXPECT_EQ(Pipe("!\nteh cat\n%\nteh cat\n+\n-\n~tex\ncat\n", {"-p", personal, "--max-suggestions=0"}),
            "# teh 0\n\n# teh 0\n*\n\n*\n\n");
  // # saves the list, in one piece, and the next run reads it.
  EXPECT_EQ(Pipe("*zorblat\n*Quux\n#\nzorblat\n", withList), "*\n\n");
  // The saved list keeps the order of adding and the capitals as typed; letter case is set aside
  // only when words are compared.
  EXPECT_EQ(testing::ReadFile(personal).value_or(""), "zorblat\nQuux\n");
  EXPECT_EQ(dir_.Files().size(), 3u);  // list, dictionary, personal list: no new file left behind
  // Words are held A to Z lowered, as the compiler holds them.
  BinaryRun run = Spell({"-l", "-d", Dictionary(), "-p", personal}, "zorblat quux Quux QUUX blat\n");
  EXPECT_EQ(run.Out, "blat\n");
  // Words added to the list are offered as suggestions.
  EXPECT_EQ(Pipe("zorblta\n", withList), "& zorblta 1 0: zorblat\n\n");
}

TEST_F(SpellTest, EditorOptionsAreTaken) {
  // As Emacs starts an ispell program.
  EXPECT_EQ(Pipe("teh cat\n", {"-m", "-B", "-C", "-S", "-T", "tex", "-w", "'", "-d", Dictionary(), "--max-suggestions=0"}),
            "# teh 0\n*\n\n");
  // With -W 3 a word of three letters passes unchecked, yet it is still answered, so teh gives *
  // like cat.
  EXPECT_EQ(Pipe("teh cat\n", {"-W", "3"}), "*\n*\n\n");
  for (const char* v : {"-v", "-vv"}) {
    BinaryRun run = Spell({v});
    EXPECT_EQ(run.ExitStatus, 0);
    EXPECT_EQ(run.Out.rfind(kBanner, 0), 0u);
    EXPECT_EQ(run.Out.back(), '\n');
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 1);
  }
}

TEST_F(SpellTest, DefaultPersonalListInPipeMode) {
  const std::string data = dir_.Path("data");
  // HOME is set as well, to show that XDG_DATA_HOME comes first. The test makes neither directory,
  // so saving has to create the path down to the file.
  BinaryRun run = SpellWithEnvironment({"XDG_DATA_HOME=" + data, "HOME=" + dir_.Path("home")},
                                       {"-a", "-d", Dictionary()}, "*zorblat\n#\n");
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(testing::ReadFile(data + "/lexiform/personal-words").value_or(""), "zorblat\n");
  // The variable is unset explicitly because the environment of the test run may hold it; only
  // then is the path under HOME used.
  run = SpellWithEnvironment({"-u", "XDG_DATA_HOME", "HOME=" + dir_.Path("home")}, {"-a", "-d", Dictionary()},
                             "*quux\n#\n");
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(testing::ReadFile(dir_.Path("home") + "/.local/share/lexiform/personal-words").value_or(""),
            "quux\n");
}

TEST_F(SpellTest, DefaultModeNamesFileLineAndColumn) {
  WriteFile(dir_.Path("a.txt"), "The cat\n\u00e9cole tehh ok sm\u00f8rbr\u00f8d\n");
  WriteFile(dir_.Path("b.txt"), "helo\n");
  BinaryRun run = Spell({"-d", Dictionary(), dir_.Path("a.txt"), dir_.Path("b.txt")});
  EXPECT_EQ(run.ExitStatus, 1);
  // Lines and columns count from 1, unlike the pipe's offsets, and columns count characters: école
  // fills 1 to 5, so tehh is at 7, ok at 12 and the next word at 15. A word that code page 437
  // cannot hold is reported with the character it lacks.
  EXPECT_EQ(run.Out, dir_.Path("a.txt") + ":2:7: tehh\n" + dir_.Path("a.txt") + ":2:12: ok\n" +
                         dir_.Path("a.txt") + ":2:15: sm\u00f8rbr\u00f8d (code page 437 has no \u00f8)\n" +
                         dir_.Path("b.txt") + ":1:1: helo\n");
  // The name - stands for standard input and is shown as the file name. A word without suggestions
  // still gets its arrow, with nothing after it.
  run = Spell({"--suggest", "--max-suggestions", "2", "-d", Dictionary(), "-"}, "qqqqqq Helo\n");
  EXPECT_EQ(run.Out, "-:1:1: qqqqqq -> \n-:1:8: Helo -> Hello, Help\n");
  run = Spell({"-d", Dictionary()}, "the cat\n");
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(run.Out, "");
  run = SpellWithEnvironment({"LEXIFORM_DICTIONARY=" + Dictionary()}, {"-l"}, "teh\n");
  EXPECT_EQ(run.Out, "teh\n");
}

TEST_F(SpellTest, Refusals) {
  // A damaged dictionary and a file that is no dictionary.
  std::string bytes = testing::ReadFile(Dictionary()).value();
  WriteFile(dir_.Path("cut.dic"), bytes.substr(0, bytes.size() - 1));
  WriteFile(dir_.Path("text.dic"), Repeat("This is not a dictionary at all.\n", 200));
  for (const char* name : {"cut.dic", "text.dic"}) {
    BinaryRun run = Spell({"-l", "-d", dir_.Path(name)}, "the cat\n");
    EXPECT_EQ(run.ExitStatus, 2) << name;
    EXPECT_EQ(run.Out, "") << name;
    // The offset itself is not compared, as the two files are bad in different ways.
    EXPECT_EQ(run.Err.rfind("lexiform-spell: " + dir_.Path(name) + ": not a sound dictionary: offset ", 0), 0u)
        << run.Err;
  }
  BinaryRun run = Spell({"-a", "-d", dir_.Path("missing.dic")}, "the\n");
  EXPECT_EQ(run.ExitStatus, 2);
  // Even the banner is absent: the pipe must not greet an editor before its dictionary is open.
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "lexiform-spell: " + dir_.Path("missing.dic") + ": No such file or directory\n");
  // A missing text: the others are still checked.
  WriteFile(dir_.Path("b.txt"), "teh\n");
  run = Spell({"-l", "-d", Dictionary(), dir_.Path("none.txt"), dir_.Path("b.txt")});
  // The missing file's 2 outranks the 1 that the misspelled teh would give alone.
  EXPECT_EQ(run.ExitStatus, 2);
  EXPECT_EQ(run.Out, "teh\n");
  EXPECT_EQ(run.Err, "lexiform-spell: " + dir_.Path("none.txt") + ": No such file or directory\n");
  // Usage errors.
  run = SpellWithEnvironment({"-u", "LEXIFORM_DICTIONARY"}, {"-l"}, "teh\n");
  EXPECT_EQ(run.ExitStatus, 2);
  EXPECT_EQ(run.Err,
            "lexiform-spell: no dictionary: give -d DICTIONARY or set LEXIFORM_DICTIONARY\n"
            "Try 'lexiform-spell --help' for more information.\n");
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"-l", "-a"}, {"--encoding=latin1"}, {"--max-suggestions=x"}, {"-W", "x"}, {"--bogus"}, {"-d"}}) {
    // A good dictionary is added so that the refusal can only come from the option under test.
    args.push_back("-d");
    args.push_back(Dictionary());
    // The pair just added would give the lone -d a value, so that case is cut back to an option
    // without its argument.
    if (args[0] == "-d" && args.size() == 3) args = {"-d"};
    run = Spell(args);
    EXPECT_EQ(run.ExitStatus, 2) << args[0];
    EXPECT_NE(run.Err.find("Try 'lexiform-spell --help'"), std::string::npos) << args[0];
  }
  run = Spell({"--help"});
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(run.Out.rfind("Usage: lexiform-spell [OPTION]... [FILE]...\n", 0), 0u);
  run = Spell({"--version"});
  EXPECT_EQ(run.Out.rfind("lexiform-spell (LEXIFORM) ", 0), 0u);
}

TEST_F(SpellTest, CodePage437Text) {
  BinaryRun run = Spell({"-l", "--encoding=cp437", "-d", Dictionary()}, "caf\x82 \x82" "cole cafe\n");
  EXPECT_EQ(run.Out, "cafe\n");
  run = Spell({"-a", "--encoding=cp437", "-d", Dictionary()}, "cafe\n");
  // Suggestions are written in the text's encoding too, with é as the single byte 0x82.
  EXPECT_NE(run.Out.find("& cafe 2 0: caf\x82, cat\n"), std::string::npos) << run.Out;
  // A word the pipe adds is in the text's encoding; the list is UTF-8.
  const std::string personal = dir_.Path("personal-words");
  run = Spell({"-a", "--encoding=cp437", "-d", Dictionary(), "-p", personal}, "*caf\x82x\n#\ncaf\x82x\n");
  // The parenthesis ends the banner, so this also shows that the * and # commands printed nothing
  // before the answer to the last line.
  EXPECT_NE(run.Out.find(")\n*\n\n"), std::string::npos) << run.Out;
  EXPECT_EQ(testing::ReadFile(personal).value_or(""), "caf\u00e9x\n");
}

}  // namespace
}  // namespace lexiform
