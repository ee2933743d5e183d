// lexiform-prepare run in-process: the list is read and the prepared list
// written through the fake file seam. A
// table of small lists, one for each rule, with the exact bytes each must
// give; every output of the table prepared again gives itself; and every
// way reading or writing can fail leaves an existing OUTPUT as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "programs/prepare/hunspell_list.h"
#include "programs/prepare/list_source.h"
#include "programs/prepare/prepare_report.h"
#include "programs/prepare/prepared_words.h"
#include "programs/prepare/run_prepare.h"
#include "cli/messages.h"
#include "tests/support/fake_os.h"
#include "tests/support/fake_process_io.h"

namespace lexiform::prepare {
namespace {

using lexiform::testing::FakeOs;
using lexiform::testing::FakeProcessIo;
using lexiform::testing::OsCall;
using lexiform::testing::ToString;

// Calls RunPrepare inside the test process, with files held by a FakeOs and streams by a
// FakeProcessIo, and compares the exit status, the messages and the bytes left in the fake files.
// The FakeOs is never passed to RunWith, so a test must construct it, and put its files in, before
// the run. The table in Cases feeds two tests: one checks the output of each row, the other
// prepares that output again, so a new row has to satisfy both. Other tests fail chosen system
// calls, or call the stem, intake and report functions directly.
struct Outcome {
  int Exit = -1;
  std::string Err;
};

// Puts the program name in as argv[0], so callers list just the options and operands. The
// insertion comes before the pointers are collected, because argv points into the strings of
// `args` and a change to that vector could leave the pointers dangling.
Outcome RunWith(std::vector<std::string> args, FakeProcessIo& io) {
  args.insert(args.begin(), "lexiform-prepare");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  Outcome outcome;
  outcome.Exit = RunPrepare(static_cast<int>(argv.size()), argv.data(), io);
  outcome.Err = io.Err;
  return outcome;
}

// The one-letter words from `first` to `last`.
std::vector<std::string> Letters(char first, char last) {
  // Both ends are included: Letters('b', 'z') gives 25 words. A `first` past `last` gives none.
  std::vector<std::string> out;
  for (char c = first; c <= last; ++c) out.emplace_back(1, c);
  return out;
}

// Words joined, each ended by CR LF; the arguments are words or runs of
// one-letter words.
std::string Lines(std::initializer_list<std::vector<std::string>> parts) {
  // Joins the parts in the order given and sorts nothing, so each expected list spells out the
  // order the program must produce. Lines({W({"a", "ant"}), Letters('b', 'z')}) is a, ant, b and
  // so on to z, 27 lines.
  std::string out;
  for (const auto& part : parts) {
    for (const std::string& word : part) out += word + "\r\n";
  }
  return out;
}
// Gives a braced list of literals the same type as the result of Letters, so both can stand side
// by side as parts of Lines.
std::vector<std::string> W(std::initializer_list<std::string> words) { return words; }

// One row of the table: the bytes of in.txt, the options of the run and what must come of it. The
// members are in the order the rows fill them, and Exit may be left out when it is 0.
struct ListCase {
  const char* Name;
  std::string Input;
  // Placed before the two operands. A row with exactly {"--quiet"} and exit 0 must also leave
  // standard error empty.
  std::vector<std::string> Options;
  // The exact bytes of out.txt, in code page 437 whatever the encoding of Input. Empty for the
  // rows that exit with 2, which write nothing; the test that prepares outputs again skips those.
  std::string Output;
  // Each must be in the report; a line number, a character.
  std::vector<std::string> Reported;
  // 0 and 1 both mean that the list was written. 1 marks a loss: fewer than half of the words
  // kept, no word of two letters or more left, or any word dropped under --strict. One of two
  // words kept is exactly half and gives 0, one of four gives 1. Duplicates are no loss, even
  // under --strict. With 2 there is no output.
  int Exit = 0;
};

// Input in UTF-8 unless --from=cp437; output in code page 437 (0x82 é,
// 0x87 ç, 0x8A è, 0x90 É, 0xE1 ß).
const std::vector<ListCase>& Cases() {
  // Built on the first call and shared by both tests, so it must not depend on either. Literals
  // are split after an escape where a letter such as a, b or c follows, because a hex escape takes
  // every hex digit after it: "\x9F" "a" is two characters, while "\x9Fa" would be one escape too
  // large for a char. Input that holds NUL bytes needs the std::string constructor with a length,
  // since a plain literal would end at the first NUL.
  static const std::vector<ListCase> cases = {
      {"mixed line ends, no end after the last line", "Zoo\r\nant\nbee\rcat", {},
       Lines({W({"a", "ant", "b", "bee", "c", "cat"}), Letters('d', 'z'), W({"zoo"})}),
       {"4 lines read", "added 26 one-letter words"}},
      {"empty lines, CR CR LF, white space, the end-of-file mark",
       "\r\r\n  ant \t\n\n\tbee\r\n\x1A", {},
       Lines({W({"a", "ant", "b", "bee"}), Letters('c', 'z')}), {"skipped 3 empty lines"}},
      {"byte-order mark", "\xEF\xBB\xBF" "ant\n", {}, Lines({W({"a", "ant"}), Letters('b', 'z')}),
       {"1 line read"}},
      {"a character code page 437 lacks", "ant\nTroms\xC3\xB8\n", {"--verbose"},
       Lines({W({"a", "ant"}), Letters('b', 'z')}),
       {"dropped 1 word with a character code page 437 lacks\n",
        ":2: \"Troms\xC3\xB8\": U+00F8 (\xC3\xB8) is not in code page 437"}},
      {"30 bytes kept, 31 dropped",
       std::string(30, 'x') + "\n" + std::string(31, 'y') + "\n", {},
       Lines({Letters('a', 'x'), W({std::string(30, 'x')}), Letters('y', 'z')}),
       {"dropped 1 word of more than 30 bytes:\n", ":2: \"" + std::string(31, 'y') + "\": 31 bytes"}},
      {"ß in the tail dropped, the next word judged against the word kept before",
       "Ma\xC3\x9F\nmasse\n\xC3\x9F\n\xC3\x9F" "a\n\xC3\x9F" "a\xC3\x9F\n\xC3\x9F" "a\xC3\x9F" "b\n",
       {"--verbose"},
       Lines({Letters('a', 'm'), W({"masse"}), Letters('n', 'z')}),
       {"dropped 5 words with a byte the dictionary cannot store after the word before\n",
        ":3: \"\xC3\x9F\": '\xC3\x9F' reads back as \"a\"",
        ":6: \"\xC3\x9F" "a\xC3\x9F" "b\": byte 0xE1 (\xC3\x9F) past the part shared with \"z\""},
       // five of the list's six words lost: the run says so
       1},
      {"words that would read back as other words dropped", "c++\nb&b\nab\tcd\ncat\n",
       {"--verbose"}, Lines({W({"a", "b", "c", "cat"}), Letters('d', 'z')}),
       {":1: \"c++\": '+' reads back as \"at\"", ":2: \"b&b\": '&' reads back as \"ly\"",
        ":3: \"ab\\x09cd\": '\\x09' reads back as \"ii\""},
       1},
      {"words without a row after row z", "1st\n'tis\nzoo\n-\n", {},
       Lines({Letters('a', 'z'), W({"zoo", "'tis", "-", "1st"})}), {}},
      {"accented first letters fold to their rows, capitals kept",
       "\xC3\x89" "cole\n\xC3\xA9" "cole\necole\n\xC3\xA7" "ava\nz\xC3\xA8" "bre\n", {},
       Lines({Letters('a', 'e'), W({"ecole", "\x82" "cole", "\x90" "cole"}), Letters('f', 'z'),
              W({"\x87" "ava", "z\x8A" "bre"})}),
       {}},
      {"duplicates differing in case", "Apple\napple\nAPPLE\n", {"--verbose"},
       Lines({W({"a", "apple"}), Letters('b', 'z')}),
       {"removed 2 duplicates\n", ":3: \"apple\": the same word as line 1",
        "words: 1 kept (100.0 %), 0 dropped (0.0 %); 2 duplicates removed\n"}},
      {"code page 437 input", "caf\x82\nCAF\x90\n", {"--from=cp437"},
       Lines({W({"a", "b", "c", "caf\x82", "caf\x90"}), Letters('d', 'z')}), {}},
      {"a dictionary given as the list is named as one, not taken for code page 437",
       std::string("\x90\x0A\0\0\0\0\xE1\0b\xE5", 10), {}, "",
       {"in.txt: line 1: not valid UTF-8 (byte 0x90 at column 1); the list holds NUL bytes, "
        "which no text does: is it a dictionary?"},
       2},
      {"invalid UTF-8 stops", "ant\ncaf\xE9\n", {}, "",
       {"in.txt: line 2: not valid UTF-8 (byte 0xE9 at column 4); the line looks like ISO-8859-1 "
        "(Latin-1) text: give --from=latin1\n"},
       2},
      {"--strict with a word dropped", "ant\nTroms\xC3\xB8\n", {"--strict"},
       Lines({W({"a", "ant"}), Letters('b', 'z')}), {}, 1},
      {"--strict with a word that would not read back", "ant\nc++\n", {"--strict"},
       Lines({W({"a", "ant"}), Letters('b', 'z')}), {}, 1},
      {"--strict with duplicates only", "ant\nant\n", {"--strict"},
       Lines({W({"a", "ant"}), Letters('b', 'z')}), {}, 0},
      {"--quiet", "ant\nTroms\xC3\xB8\n", {"--quiet"}, Lines({W({"a", "ant"}), Letters('b', 'z')}),
       {}, 0},

      // Capitals code page 437 lacks, lowered where it has the small
      // letter (0x85 à, 0xA0 á, 0x98 ÿ); those it has stay (0x90 É).
      {"capitals lowered to small letters code page 437 has",
       "\xC3\x80" "frica\n\xC3\x81lvaro\n\xC3\x80\xC3\x81\n\xC5\xB8" "a\n\xC3\x89" "cole\n"
       "\xC3\x98re\n",
       {},
       Lines({W({"a", "\x85\xA0", "\x85" "frica", "\xA0lvaro"}), Letters('b', 'e'), W({"\x90" "cole"}),
              Letters('f', 'y'), W({"\x98" "a"}), W({"z"})}),
       {"capitals code page 437 lacks, lowered to their small letters: \xC3\x80 U+00C0: 2 words, "
        "\xC3\x81 U+00C1: 1 word, \xC5\xB8 U+0178: 1 word\n",
        // Ø lowered would be ø, which the code page lacks too.
        "characters code page 437 lacks, by the words dropped for them: \xC3\x98 U+00D8: 1 word\n"}},

      // Latin-1 and code page 1252: 0x8F Å, 0x82 é, 0x98 ÿ (from 1252's
      // Ÿ), 0x9F ƒ; 1252's Š has no byte.
      {"Latin-1", "caf\xE9\n\xC5sa\nK\xF8ge\n", {"--from=latin1"},
       Lines({W({"a", "\x8Fsa"}), W({"b", "c", "caf\x82"}), Letters('d', 'z')}),
       {":3: \"K\xC3\xB8ge\": U+00F8 (\xC3\xB8) is not in code page 437",
        "words: 2 kept (66.7 %), 1 dropped (33.3 %)\n"}},
      {"code page 1252's letters of 0x80 to 0x9F", "\x9F" "a\n\x83x\n\x8A" "a\nant\n\xE9t\xE9\n",
       {"--from=windows-1252"},
       Lines({W({"a", "ant"}), Letters('b', 'e'), W({"\x82t\x82"}), Letters('f', 'y'),
              W({"\x98" "a", "z", "\x9Fx"})}),
       {":3: \"\xC5\xA0" "a\": U+0160 (\xC5\xA0) is not in code page 437",
        "lowered to their small letters: \xC5\xB8 U+0178: 1 word\n"}},
      {"a byte code page 1252 leaves undefined stops", "ant\nb\x81\n", {"--from=cp1252"}, "",
       {"in.txt: line 2: byte 0x81 at column 2 is no character of code page 1252\n"}, 2},

      // The hint names the encoding the line looks like.
      {"a code page 1252 line given as UTF-8", "\x9Cuvre\n", {}, "",
       {"line 1: not valid UTF-8 (byte 0x9C at column 1); the line looks like code page 1252 "
        "text: give --from=cp1252\n"},
       2},
      {"a code page 437 line given as UTF-8", "ant\n\x82t\x82\n", {}, "",
       {"line 2: not valid UTF-8 (byte 0x82 at column 1); the line looks like code page 437 "
        "text: give --from=cp437\n"},
       2},
      {"a line like no encoding given as UTF-8", "\xA9\xB0x\n", {}, "",
       {"line 1: not valid UTF-8 (byte 0xA9 at column 1); give --from=latin1, --from=cp1252 or "
        "--from=cp437 for a list in one of those\n"},
       2},
      {"a UTF-8 list given as code page 437", "ant\nbee\n\r\ncaf\xC3\xA9\n", {"--from=cp437"},
       Lines({W({"a", "ant", "b", "bee"}), Letters('c', 'z')}),
       {"in.txt: warning: the list is valid UTF-8 (line 4 holds \xC3\xA9 U+00E9 in 2 bytes), but "
        "--from=cp437 takes every byte as a character; give --from=utf-8 unless the list is code "
        "page 437\n"}},

      // Losses: fewer than half of the words kept, or only one-letter
      // words; the list is written all the same.
      {"most words lost", "Troms\xC3\xB8\n\xC3\xA6r\xC3\xB8\n\xC3\x98re\nant\nant\n", {},
       Lines({W({"a", "ant"}), Letters('b', 'z')}),
       {"words: 1 kept (25.0 %), 3 dropped (75.0 %); 1 duplicate removed\n",
        "characters code page 437 lacks, by the words dropped for them: \xC3\xB8 U+00F8: 2 words, "
        "\xC3\x98 U+00D8: 1 word\n",
        "in.txt: most of the list is lost: only 1 of 4 words kept\n"},
       1},
      {"only one-letter words left", "\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82\nx\n", {"--quiet"},
       Lines({Letters('a', 'z')}),
       {"in.txt: no word of two letters or more is left, only one-letter words (1 of 2 words "
        "kept)\n"},
       1},
      {"an empty list", "\n", {}, Lines({Letters('a', 'z')}),
       {"in.txt: the list holds no words: the output holds only the one-letter words\n"}, 1},
      {"half the words kept is not a loss", "Troms\xC3\xB8\nant\n", {},
       Lines({W({"a", "ant"}), Letters('b', 'z')}), {"words: 1 kept (50.0 %), 1 dropped (50.0 %)\n"},
       0},

      // Hunspell dictionaries: refused, or their stems taken.
      {"a hunspell dictionary is refused", "3\nhello/MS\nworld\nfoo/X\n", {}, "",
       {"in.txt: is a hunspell dictionary (a word count on line 1, flags after '/'), not a word "
        "list; expand it first with 'unmunch FILE.dic FILE.aff > words.txt' (from Debian's "
        "hunspell-tools), or give --hunspell-stems to take its words without the forms their "
        "flags make\n"},
       2},
      {"the stems of a hunspell dictionary",
       "4\r\nhello/MS\r\nworld\r\nand\\/or/X\r\ncat/S\tpo:noun\r\n", {"--hunspell-stems"},
       Lines({W({"a", "and/or", "b", "c", "cat"}), Letters('d', 'g'), W({"h", "hello"}),
              Letters('i', 'v'), W({"w", "world"}), Letters('x', 'z')}),
       {"5 lines read", "took the stems of a hunspell dictionary: the word count of line 1 skipped, "
        "the flags of 3 words left off\n"}},
      {"a number on line 1 and few slashes is a word list", "1\nand/or\n" + Lines({Letters('a', 'z')}),
       {}, Lines({W({"a", "and/or"}), Letters('b', 'z'), W({"1"})}), {}},
      {"one thread and many give one list", "bee\nAnt\nant\n", {"--threads", "1"},
       Lines({W({"a", "ant", "b", "bee"}), Letters('c', 'z')}), {"; 1 duplicate removed\n"}},
      {"more threads than lines", "bee\nAnt\nant\n", {"--threads=256"},
       Lines({W({"a", "ant", "b", "bee"}), Letters('c', 'z')}), {"; 1 duplicate removed\n"}},
  };
  return cases;
}

TEST(Prepare, EachRuleGivesItsList) {
  for (const ListCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    // Fresh fakes for each row, so that no file, message or open handle of one row can show up in
    // the next.
    FakeOs os;
    FakeProcessIo io;
    os.SetFile("in.txt", c.Input);
    std::vector<std::string> args = c.Options;
    args.insert(args.end(), {"in.txt", "out.txt"});
    Outcome outcome = RunWith(args, io);
    EXPECT_EQ(outcome.Exit, c.Exit);
    // A refused list must not even create OUTPUT. Exit 1 goes the other way: the list is written
    // in full although the run reports a loss.
    if (c.Exit == 2) {
      EXPECT_FALSE(os.Exists("out.txt"));
    } else {
      // ASSERT because the next line reads the file; a failure here ends the whole test, and the
      // trace names the row.
      ASSERT_TRUE(os.Exists("out.txt"));
      EXPECT_EQ(ToString(os.File("out.txt")), c.Output);
    }
    for (const std::string& part : c.Reported) {
      EXPECT_NE(outcome.Err.find(part), std::string::npos) << outcome.Err;
    }
    // --quiet silences the report of a dropped word, but not a loss that sets the exit status. The
    // row with only one-letter words left has the same option and exit 1, and its message is still
    // expected.
    if (c.Options == std::vector<std::string>{"--quiet"} && c.Exit == 0) {
      EXPECT_EQ(outcome.Err, "");
    }
    // in.txt alone after exit 2, in.txt and out.txt otherwise; one more name would be a temporary
    // file that was not removed.
    EXPECT_EQ(os.Names().size(), c.Exit == 2 ? 1u : 2u) << "a file left behind";
    EXPECT_EQ(os.OpenHandles(), 0u);
  }
}

TEST(Prepare, APreparedListIsPreparedIntoItself) {
  for (const ListCase& c : Cases()) {
    // Rows that exit with 2 have no output to prepare again.
    if (c.Output.empty()) continue;
    SCOPED_TRACE(c.Name);
    FakeOs os;
    FakeProcessIo io;
    os.SetFile("in.txt", c.Output);
    // The output is in code page 437 even where the row's input was UTF-8 or Latin-1, so the
    // encoding is fixed here and the options of the row are not used again.
    Outcome outcome = RunWith({"--from=cp437", "in.txt", "out.txt"}, io);
    // A list of one-letter words alone is still one.
    EXPECT_EQ(outcome.Exit, c.Output == Lines({Letters('a', 'z')}) ? 1 : 0);
    EXPECT_EQ(ToString(os.File("out.txt")), c.Output);
    // Equal bytes alone would not show why nothing changed. A word that is dropped now should not
    // have been written the first time, and "added" would mean that one of the 26 letters had been
    // absent.
    EXPECT_NE(outcome.Err.find(", 0 dropped (0.0 %)\n"), std::string::npos) << outcome.Err;
    EXPECT_EQ(outcome.Err.find("added"), std::string::npos) << outcome.Err;
  }
}

// The whole report of a list that loses most of its words: the share, the
// first few words of each reason, the five costliest characters, and the
// loss on a line of its own.
TEST(Prepare, TheReportShowsWhatWasLost) {
  std::string input =
      "ant\n\xC5\x82\xC3\xB3" "d\xC5\xBA\n\xC5\x82za\n\xC5\x82\xC4\x85ka\n\xC4\x85" "b\n"
      "\xC4\x85" "c\n\xC4\x87ma\n\xC4\x99x\n\xC5\x9B" "a\n\xC5\x84" "a\n\xC5\xBE" "a\n";
  // Five words of 31 bytes, aaa... to eee..., each one byte over the limit. The report shows three
  // of them, so the list has more than it may show.
  for (char c = 'a'; c < 'f'; ++c) input += std::string(31, c) + "\n";
  FakeOs os;
  FakeProcessIo io;
  os.SetFile("in.txt", input);
  Outcome outcome = RunWith({"in.txt", "out.txt"}, io);
  EXPECT_EQ(outcome.Exit, 1);
  EXPECT_EQ(ToString(os.File("out.txt")), Lines({W({"a", "ant"}), Letters('b', 'z')}));
  const std::string p = "lexiform-prepare: in.txt";
  const std::string tooLong = ": 31 bytes in code page 437, more than 30\n";
  EXPECT_EQ(outcome.Err,
            p + ": 16 lines read, 27 words written to out.txt\n" +
            p + ": added 26 one-letter words: a b c d e f g h i j k l m n o p q r s t u v w x y z\n" +
            p + ": words: 1 kept (6.2 %), 15 dropped (93.8 %)\n" +
            p + ": dropped 10 words with a character code page 437 lacks, the first 3:\n" +
            p + ":2: \"\xC5\x82\xC3\xB3" "d\xC5\xBA\": U+0142 (\xC5\x82) is not in code page 437\n" +
            p + ":3: \"\xC5\x82za\": U+0142 (\xC5\x82) is not in code page 437\n" +
            p + ":4: \"\xC5\x82\xC4\x85ka\": U+0142 (\xC5\x82) is not in code page 437\n" +
            p + ": dropped 5 words of more than 30 bytes, the first 3:\n" +
            p + ":12: \"" + std::string(31, 'a') + "\"" + tooLong +
            p + ":13: \"" + std::string(31, 'b') + "\"" + tooLong +
            p + ":14: \"" + std::string(31, 'c') + "\"" + tooLong +
            p + ": characters code page 437 lacks, by the words dropped for them: "
                "\xC5\x82 U+0142: 3 words, \xC4\x85 U+0105: 2 words, \xC4\x87 U+0107: 1 word, "
                "\xC4\x99 U+0119: 1 word, \xC5\x84 U+0144: 1 word, 2 more characters\n" +
            p + ": most of the list is lost: only 1 of 16 words kept\n");
}

// Numbers in the report are grouped by thousands; a list taken in pieces
// by several threads shows the first words and the tallies that one piece
// shows.
TEST(Prepare, LargeCountsAreGroupedAndTalliedAcrossPieces) {
  // 999 and 1000 lie on either side of the first comma; the last value needs three of them.
  EXPECT_EQ(Grouped(0), "0");
  EXPECT_EQ(Grouped(999), "999");
  EXPECT_EQ(Grouped(1000), "1,000");
  EXPECT_EQ(Grouped(116117), "116,117");
  EXPECT_EQ(Grouped(1234567890), "1,234,567,890");

  std::string input;
  const char* const endings[] = {"\xC3\xB8", "\xC5\x82", "", "\xC3\xA6", ""};
  // The endings repeat every five words. Code page 437 lacks ø and ł but has æ, so three words in
  // five are kept: 180,000, and 180,026 with the letters, while ø and ł cost 60,000 each. Every
  // seventh word starts with À: 42,858 of them, in 8,571 full rounds of five with three kept and a
  // rest of three with two kept, 25,715 in all.
  for (int i = 0; i < 300000; ++i) {
    input += (i % 7 == 0 ? "\xC3\x80" : "") + std::string("w") + std::to_string(i) +
             endings[i % 5] + "\n";
  }
  std::string reports[2];
  const unsigned threads[2] = {1, 4};
  for (int run = 0; run < 2; ++run) {
    // One log goes through taking, writing and reporting, because both TakeList and WriteWords can
    // add to it; the report is made last. Each run gets its own, or the second would count the
    // words of the first too.
    DropLog log(false);
    MemoryListSource source(reinterpret_cast<const std::uint8_t*>(input.data()), input.size(),
                            input.size());
    IntakeSettings settings;
    settings.Threads = threads[run];
    // The input is about 2.7 million bytes, more than two blocks of 1 MiB, so it cannot be taken
    // as a single piece.
    settings.BlockBytes = std::size_t{1} << 20;
    HeldWords words;
    ASSERT_EQ(TakeList(source, TextForm::Utf8, settings, words, log), 0);
    ReportFacts facts;
    facts.Input = "in.txt";
    facts.Output = "out.txt";
    // These are copied once TakeList has filled them in; the two counts of written words come from
    // WriteWords below.
    facts.Lines = words.Lines;
    facts.AddedLetters = words.AddedLetters;
    // The callback drops the bytes and reports success, since only the counts and the log matter
    // here.
    ASSERT_EQ(WriteWords(words, threads[run],
                         [](const std::uint8_t*, std::size_t) { return Status{0}; },
                         facts.Written, facts.WrittenLonger, log),
              0);
    reports[run] = ReportText("lexiform-prepare", facts, log, false);
  }
  // Once both reports are known to be equal, the checks below need to look at one of them only.
  EXPECT_EQ(reports[1], reports[0]);
  const std::string& report = reports[0];
  EXPECT_NE(report.find("300,000 lines read, 180,026 words written to out.txt\n"),
            std::string::npos) << report;
  EXPECT_NE(report.find("words: 180,000 kept (60.0 %), 120,000 dropped (40.0 %)\n"),
            std::string::npos) << report;
  EXPECT_NE(report.find(":2: \"w1\xC5\x82\""), std::string::npos) << report;
  EXPECT_NE(report.find("by the words dropped for them: \xC3\xB8 U+00F8: 60,000 words, "
                        "\xC5\x82 U+0142: 60,000 words\n"),
            std::string::npos) << report;
  // À, lowered to à, in every seventh word, of which the kept are three
  // in five.
  EXPECT_NE(report.find("lowered to their small letters: \xC3\x80 U+00C0: 25,715 words\n"),
            std::string::npos) << report;
}

// Stems taken from lists of any shape: slashes and backslashes anywhere,
// tabs, every line end, a count or none; the list is always prepared, and
// no word keeps a flag.
TEST(Prepare, HunspellStemsOfAnyLines) {
  // A fixed seed with plain remainders gives the same lists on every run and every standard
  // library, so a failing round can be repeated.
  std::mt19937 random(3);
  // The escaped slash and CR LF are entries of their own, so that they turn up far more often than
  // chance would put their two halves together.
  const std::string alphabet[] = {"/", "\\", "\\/", "\t", "\n", "\r", "\r\n", "7", "a", "B", " ", "\xE9"};
  for (int round = 0; round < 200; ++round) {
    std::string input = round % 2 == 0 ? "12\n" : "";
    const int length = static_cast<int>(random() % 200);
    for (int i = 0; i < length; ++i) input += alphabet[random() % std::size(alphabet)];
    SCOPED_TRACE(input);
    FakeOs os;
    FakeProcessIo io;
    os.SetFile("in.dic", input);
    // The alphabet holds a lone 0xE9, which is a letter in Latin-1 but would stop a UTF-8 list
    // with exit 2.
    Outcome outcome = RunWith({"--hunspell-stems", "--from=latin1", "in.dic", "out.txt"}, io);
    // 0 and 1 are both right, because a random list may well lose most of its words.
    EXPECT_NE(outcome.Exit, 2) << outcome.Err;
    const std::string out = ToString(os.File("out.txt"));
    // A slash is left only where a backslash escaped it.
    const std::size_t escaped = [&] {
      std::size_t n = 0;
      // Steps over both characters of a pair, so each escaped slash is counted once.
      for (std::size_t at = input.find("\\/"); at != std::string::npos; at = input.find("\\/", at + 2)) ++n;
      return n;
    }();
    // A bound and not an equality: words with an escaped slash can be dropped or removed as
    // duplicates, but no slash may appear that was not escaped.
    EXPECT_LE(static_cast<std::size_t>(std::count(out.begin(), out.end(), '/')), escaped);
    EXPECT_EQ(out.find('\t'), std::string::npos);
  }
}

// The stems taken as the list is read, in parts of any size, are the
// bytes and counts the whole dictionary taken in place gives.
TEST(Prepare, HunspellStemsAsReadEqualThoseOfTheWholeDictionary) {
  std::mt19937 random(11);
  const std::string alphabet[] = {"/", "\\", "\\/", "\t", "\n", "\r", "\r\n", "7", "a", " "};
  for (int round = 0; round < 100; ++round) {
    // The mark opens every third round and the count line every second, so the rounds divisible by
    // six have both, with the count after the mark.
    std::string input = round % 3 == 0 ? "\xEF\xBB\xBF" : "";
    if (round % 2 == 0) input += " 12 \r\n";
    const int length = static_cast<int>(random() % 120);
    for (int i = 0; i < length; ++i) input += alphabet[random() % std::size(alphabet)];
    SCOPED_TRACE(input);
    // TakeHunspellStems works in place, so it gets a copy; `input` must stay whole for the reads
    // below.
    std::vector<std::uint8_t> whole(input.begin(), input.end());
    const HunspellStems expected = TakeHunspellStems(whole.data(), whole.size());
    // Only the first Size bytes are the result; what lies behind them is left over from the longer
    // input.
    whole.resize(expected.Size);
    // The sizes run 1, 2, 3, 4, 6, 8, 11 and so on: dense where a read can split an escape or a
    // line end, sparse where little changes. An empty input still gets one pass, with part 1.
    for (std::size_t part = 1; part <= input.size() + 1; part += 1 + part / 4) {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
      MemoryListSource memory(bytes, input.size(), part);
      HunspellStemSource stems(memory, bytes, input.size());
      std::vector<std::uint8_t> taken;
      std::uint8_t room[64];
      // A read that gives no bytes is the end of the list, so the source may never return an empty
      // read while bytes remain, even when all it has just read was flags.
      for (;;) {
        std::size_t got = 0;
        // `part` limits both the reads from memory and the room offered here, so small sizes split
        // the input and the output alike.
        ASSERT_EQ(stems.Read(room, std::min(part, sizeof room), got), 0);
        if (got == 0) break;
        taken.insert(taken.end(), room, room + got);
      }
      EXPECT_EQ(taken, whole) << part;
      // The counts are compared after the last read, because they grow as the list goes by.
      EXPECT_EQ(stems.Stems().CountLine, expected.CountLine);
      EXPECT_EQ(stems.Stems().Flagged, expected.Flagged) << part;
    }
  }
}

TEST(Prepare, StandardOutputTakesTheList) {
  FakeOs os;
  FakeProcessIo io;
  os.SetFile("in.txt", "ant\n");
  EXPECT_EQ(RunWith({"in.txt", "-"}, io).Exit, 0);
  EXPECT_EQ(io.Out, Lines({W({"a", "ant"}), Letters('b', 'z')}));
  // "-" must not be taken as the name of a file to create.
  EXPECT_FALSE(os.Exists("-"));

  FakeProcessIo full;
  // A new FakeProcessIo whose output fails from the first write on. The message says "write error"
  // because standard output has no file name to report.
  full.FailOutFrom(1, ENOSPC);
  Outcome failed = RunWith({"in.txt", "-"}, full);
  EXPECT_EQ(failed.Exit, 2);
  EXPECT_EQ(failed.Err, "lexiform-prepare: write error: No space left on device\n");
}

// Every call of a run, failed in turn, with OUTPUT already there: the run
// either fails with exit 2 and the reason against the file concerned,
// OUTPUT as it was and nothing left behind, or loses nothing by the call.
TEST(Prepare, EveryFailedCallLeavesOutputAsItWas) {
  // Twenty thousand words are enough for several writes, so a failure can also fall between them,
  // with part of the list already written.
  std::string input;
  for (int i = 0; i < 20000; ++i) input += "w" + std::to_string(i) + "\n";
  const std::string old = "old list\r\n";
  // Every run starts from the same files, so call k is the same call in each of them until the
  // failure.
  auto arrange = [&](FakeOs& os) {
    os.SetFile("in.txt", input);
    os.SetFile("out.txt", old);
    os.SetPermissions("out.txt", 0640);
  };
  std::string expected;
  std::size_t calls = 0;
  {
    FakeOs os;
    FakeProcessIo io;
    arrange(os);
    ASSERT_EQ(RunWith({"--quiet", "in.txt", "out.txt"}, io).Exit, 0);
    expected = ToString(os.File("out.txt"));
    // The run without failures gives both the bytes a good run must write and the number of calls
    // to fail one by one.
    calls = os.CallCount();
    EXPECT_GT(os.CountOf(OsCall::Write), 2u) << "several writes";
  }
  int failures = 0;
  // FailCall counts from 1 while Calls() is indexed from 0, so call k is Calls()[k - 1]. The last
  // call is included.
  for (std::size_t k = 1; k <= calls; ++k) {
    for (Status error : {EIO, ENOSPC}) {
      SCOPED_TRACE("call " + std::to_string(k) + " fails with " + std::to_string(error));
      FakeOs os;
      FakeProcessIo io;
      arrange(os);
      os.FailCall(k, error);
      Outcome outcome = RunWith({"--quiet", "in.txt", "out.txt"}, io);
      // The fake keeps a handle whose close failed; the system does not.
      if (os.Calls()[k - 1].Call != OsCall::Close) {
        EXPECT_EQ(os.OpenHandles(), 0u);
      }
      EXPECT_EQ(os.Names().size(), 2u) << "a file left behind";
      EXPECT_EQ(os.PermissionsOf("out.txt"), 0640u);
      // Exit 0 is allowed when the failed call was not needed for the result, but then the new
      // list has to be complete.
      if (outcome.Exit == 0) {
        EXPECT_EQ(ToString(os.File("out.txt")), expected);
        continue;
      }
      ++failures;
      EXPECT_EQ(outcome.Exit, 2);
      const std::string reason = ": " + ReasonOf(error) + "\n";
      // The reason must stand against one of the two names the user gave; the name of a temporary
      // file would match neither.
      EXPECT_TRUE(outcome.Err == "lexiform-prepare: in.txt" + reason ||
                  outcome.Err == "lexiform-prepare: out.txt" + reason)
          << outcome.Err;
      EXPECT_EQ(ToString(os.File("out.txt")), old);
    }
  }
  // Guards the loop itself: if the injected errors had no effect, every run would exit with 0 and
  // the checks above would pass without testing anything.
  EXPECT_GT(failures, 10);
}

TEST(Prepare, AFullDiskIsAnErrorAndLeavesNothingBehind) {
  FakeOs os;
  FakeProcessIo io;
  os.SetFile("in.txt", "ant\n");
  // With this line and the loop, writes 0 to 39 each take no bytes and return no error. The
  // program has to treat such a write as a full disk, not repeat it without end.
  os.ShortWriteAt(0, 0);
  for (std::size_t k = 1; k < 40; ++k) os.ShortWriteAt(k, 0);
  Outcome outcome = RunWith({"in.txt", "out.txt"}, io);
  EXPECT_EQ(outcome.Exit, 2);
  EXPECT_EQ(outcome.Err, "lexiform-prepare: out.txt: No space left on device\n");
  EXPECT_EQ(os.Names(), std::vector<std::string>{"in.txt"});
}

TEST(Prepare, OutputThroughALinkReplacesItsTargetAndADeviceIsWrittenDirectly) {
  FakeOs os;
  FakeProcessIo io;
  os.SetFile("in.txt", "ant\n");
  os.SetFile("lists/words.txt", "old\r\n");
  os.SetLink("words.txt", "lists/words.txt");
  EXPECT_EQ(RunWith({"--quiet", "in.txt", "words.txt"}, io).Exit, 0);
  const std::string prepared = Lines({W({"a", "ant"}), Letters('b', 'z')});
  EXPECT_EQ(ToString(os.File("lists/words.txt")), prepared);
  // One rename, and the new bytes are under lists/words.txt: the link was followed first and its
  // target replaced. Renaming onto "words.txt" would have put a file in the place of the link and
  // left the target old.
  EXPECT_EQ(os.CountOf(OsCall::RenameAt), 1u);

  os.SetSpecial("device");
  EXPECT_EQ(RunWith({"--quiet", "in.txt", "device"}, io).Exit, 0);
  EXPECT_EQ(os.CountOf(OsCall::RenameAt), 1u) << "a device is not replaced";

  // A link to itself can never be resolved, so the run must give up with the system's message for
  // ELOOP.
  os.SetLink("loop", "loop");
  Outcome loop = RunWith({"--quiet", "in.txt", "loop"}, io);
  EXPECT_EQ(loop.Exit, 2);
  EXPECT_NE(loop.Err.find("loop: Too many levels of symbolic links"), std::string::npos) << loop.Err;

  // The names differ, but the link leads to the input, so the comparison has to be made on the
  // file it reaches. Replacing it would destroy the list being read.
  os.SetLink("same.txt", "in.txt");
  Outcome same = RunWith({"in.txt", "same.txt"}, io);
  EXPECT_EQ(same.Exit, 2);
  EXPECT_NE(same.Err.find("same.txt: is the input list"), std::string::npos) << same.Err;
  EXPECT_EQ(ToString(os.File("in.txt")), "ant\n");
}

TEST(Prepare, AnOutputThatMayNotBeWrittenIsNotReplaced) {
  FakeOs os;
  FakeProcessIo io;
  os.SetFile("in.txt", "ant\n");
  os.SetFile("out.txt", "old\r\n");
  // A rename needs write permission on the folder, not on the file it replaces, so it would
  // succeed here. The program has to check the permission of OUTPUT itself.
  os.SetPermissions("out.txt", 0444);
  Outcome outcome = RunWith({"in.txt", "out.txt"}, io);
  EXPECT_EQ(outcome.Exit, 2);
  EXPECT_EQ(outcome.Err, "lexiform-prepare: out.txt: Permission denied\n");
  EXPECT_EQ(ToString(os.File("out.txt")), "old\r\n");
  EXPECT_EQ(os.Names(), (std::vector<std::string>{"in.txt", "out.txt"}));
}

TEST(Prepare, ReadFailuresLeaveOutputAsItWas) {
  struct ReadCase {
    const char* Name;
    // Prepares in.txt for the case; the first one leaves it out, so the file is missing. The
    // lambdas capture nothing, which lets them convert to a plain function pointer.
    void (*Arrange)(FakeOs&);
    const char* Reason;
  };
  const ReadCase cases[] = {
      {"missing", [](FakeOs&) {}, "No such file or directory"},
      {"directory", [](FakeOs& os) { os.SetDirectory("in.txt"); }, "Is a directory"},
      {"read fails",
       [](FakeOs& os) {
         os.SetFile("in.txt", "ant\n");
         // The first two reads are of OUTPUT (its bytes, then its end),
         // looked at before the list is read to tell that it is a
         // prepared list.
         os.FailNth(OsCall::Read, 3, EIO);
       },
       "Input/output error"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FakeOs os;
    FakeProcessIo io;
    c.Arrange(os);
    // Its content matters to the case that fails the third read: a file that is read in one go
    // takes two reads, its bytes and its end. It must also pass for a prepared list, or the run
    // would stop there.
    os.SetFile("out.txt", "old\r\n");
    Outcome outcome = RunWith({"in.txt", "out.txt"}, io);
    EXPECT_EQ(outcome.Exit, 2);
    EXPECT_EQ(outcome.Err, std::string("lexiform-prepare: in.txt: ") + c.Reason + "\n");
    EXPECT_EQ(ToString(os.File("out.txt")), "old\r\n");
  }
}

TEST(Prepare, CommandLineErrors) {
  struct ArgsCase {
    std::vector<std::string> Args;
    // The text between the program name and the hint to try --help; the check below adds both.
    const char* Problem;
  };
  // 0 and 257 are the values just outside the range for --threads; 1 and 256 are accepted in the
  // table of lists. "2x" shows that digits followed by other text are refused, not cut short.
  const ArgsCase cases[] = {
      {{}, "missing operand"},
      {{"in.txt"}, "missing operand"},
      {{"a", "b", "c"}, "extra operand 'c'"},
      {{"--from=koi8-r", "a", "b"},
       "invalid argument 'koi8-r' for '--from' (utf-8, cp437, latin1 or cp1252)"},
      {{"a", "b", "--from"}, "option '--from' requires an argument"},
      {{"--sort", "a", "b"}, "unrecognized option '--sort'"},
      {{"--threads=0", "a", "b"}, "invalid argument '0' for '--threads' (1 to 256)"},
      {{"--threads=2x", "a", "b"}, "invalid argument '2x' for '--threads' (1 to 256)"},
      {{"--threads=257", "a", "b"}, "invalid argument '257' for '--threads' (1 to 256)"},
      {{"a", "b", "--threads"}, "option '--threads' requires an argument"},
  };
  for (const ArgsCase& c : cases) {
    FakeOs os;
    FakeProcessIo io;
    // None of the named files exist in the fake, so the command line must be judged before any
    // file is opened; otherwise the message would be about a missing file.
    Outcome outcome = RunWith(c.Args, io);
    EXPECT_EQ(outcome.Exit, 2);
    EXPECT_EQ(outcome.Err, std::string("lexiform-prepare: ") + c.Problem +
                               "\nTry 'lexiform-prepare --help' for more information.\n");
  }
  FakeOs os;
  FakeProcessIo io;
  // Without the "--" this name would be read as an option.
  os.SetFile("-x", "ant\n");
  EXPECT_EQ(RunWith({"--", "-x", "out.txt"}, io).Exit, 0) << "-- ends the options";
}

}  // namespace
}  // namespace lexiform::prepare
